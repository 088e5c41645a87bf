#pragma once

#include <lumivex/input/Key.h>
#include <lumivex/world/Event.h>

namespace lx {

inline constexpr const char* KEYBOARD_EVENT = "lx::keyboard";

enum KeyboardAction : int {
    KEY_PRESSED = 0,
    KEY_RELEASED = 1,
};

// One key press or release, with the engine's key code.
class EventKeyboard : public Event {
public:
    // The type name every event of this class carries.
    static constexpr const char* TYPE = KEYBOARD_EVENT;

    EventKeyboard() { setType(KEYBOARD_EVENT); }
    EventKeyboard(Key pressedKey, KeyboardAction keyAction) : key(pressedKey), action(keyAction) {
        setType(KEYBOARD_EVENT);
    }

    Key getKey() const { return key; }
    void setKey(Key newKey) { key = newKey; }
    KeyboardAction getKeyboardAction() const { return action; }
    void setKeyboardAction(KeyboardAction newAction) { action = newAction; }

private:
    Key key = NO_KEY;
    KeyboardAction action = KEY_PRESSED;
};

} // namespace lx
