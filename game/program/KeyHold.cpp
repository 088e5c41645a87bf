#include "program/KeyHold.h"

#include <lumivex/input/InputManager.h>
#include <lumivex/world/EventKeyboard.h>

void KeyHold::release() {
    std::vector<lx::InputEvent> waiting;
    waiting.swap(keys);
    holding = false;
    for (const lx::InputEvent& key : waiting) {
        if (holding) {
            keep(key);
        } else {
            // Through the input manager, so that a recording sees them where
            // the game does.
            const bool pressed = key.kind == lx::InputEvent::Kind::KEY_PRESSED;
            lx::InputManager::deliver(
                lx::EventKeyboard(key.key, pressed ? lx::KEY_PRESSED : lx::KEY_RELEASED));
        }
    }
}
