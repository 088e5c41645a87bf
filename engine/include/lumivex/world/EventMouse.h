#pragma once

#include <lumivex/world/Event.h>
#include <lumivex/world/Vector.h>

namespace lx {

inline constexpr const char* MOUSE_EVENT = "lx::mouse";

enum MouseAction : int {
    MOUSE_CLICKED = 0,
    MOUSE_MOVED = 1,
};

enum MouseButton : int {
    NO_BUTTON = -1,
    LEFT_BUTTON = 0,
    RIGHT_BUTTON = 1,
    MIDDLE_BUTTON = 2,
};

// A mouse move or button press; the position is in cells, with fractions.
class EventMouse : public Event {
public:
    // The type name every event of this class carries.
    static constexpr const char* TYPE = MOUSE_EVENT;

    EventMouse() { setType(MOUSE_EVENT); }
    EventMouse(MouseAction mouseAction, MouseButton mouseButton, Vector where)
        : action(mouseAction), button(mouseButton), position(where) {
        setType(MOUSE_EVENT);
    }

    MouseAction getMouseAction() const { return action; }
    void setMouseAction(MouseAction newAction) { action = newAction; }
    MouseButton getMouseButton() const { return button; }
    void setMouseButton(MouseButton newButton) { button = newButton; }
    Vector getMousePosition() const { return position; }
    void setMousePosition(Vector where) { position = where; }

private:
    MouseAction action = MOUSE_MOVED;
    MouseButton button = NO_BUTTON;
    Vector position;
};

} // namespace lx
