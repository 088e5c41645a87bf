/*
 * Turns the keyboard and mouse events that reach a world object into plain records that tests can
 * compare and print. The handler copies the fields out of each event, so the records do not depend
 * on the event living on. Keys and mouse events go to separate lists, each in order of arrival, so
 * the order of a key relative to a click is not kept.
 */
#pragma once

#include <lumivex/world/EventKeyboard.h>
#include <lumivex/world/EventMouse.h>
#include <lumivex/world/Object.h>

#include <ostream>
#include <vector>

namespace lx::test {

struct KeyRecord {
    Key key = NO_KEY;
    KeyboardAction action = KEY_PRESSED;
    friend bool operator==(const KeyRecord&, const KeyRecord&) = default;
    // Shown by GoogleTest when a comparison fails; any action other than KEY_PRESSED prints as
    // released.
    friend std::ostream& operator<<(std::ostream& out, const KeyRecord& r) {
        return out << "{key " << r.key << (r.action == KEY_PRESSED ? " pressed}" : " released}");
    }
};

struct MouseRecord {
    MouseAction action = MOUSE_MOVED;
    MouseButton button = NO_BUTTON;
    Vector position;
    friend bool operator==(const MouseRecord&, const MouseRecord&) = default;
    friend std::ostream& operator<<(std::ostream& out, const MouseRecord& r) {
        return out << "{" << (r.action == MOUSE_MOVED ? "moved" : "clicked") << " button " << r.button
                   << " at (" << r.position.x << ", " << r.position.y << ")}";
    }
};

// A world object that keeps every keyboard and mouse event it is given.
class InputRecorder : public Object {
public:
    int eventHandler(const Event* event) override {
        // The type is checked before the static_cast, which does no check of its own at run time.
        if (event->getType() == KEYBOARD_EVENT) {
            const auto& key = static_cast<const EventKeyboard&>(*event);
            keys.push_back({key.getKey(), key.getKeyboardAction()});
            return 1;
        }
        if (event->getType() == MOUSE_EVENT) {
            const auto& mouseEvent = static_cast<const EventMouse&>(*event);
            mouse.push_back(
                {mouseEvent.getMouseAction(), mouseEvent.getMouseButton(), mouseEvent.getMousePosition()});
            return 1;
        }
        return 0;
    }

    std::vector<KeyRecord> keys;
    std::vector<MouseRecord> mouse;
};

} // namespace lx::test
