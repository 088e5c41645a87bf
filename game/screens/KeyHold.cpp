/*
 * Key events wait in one program-wide list while the holding flag is up, and release() lowers the
 * flag and delivers them in the order they came.
 */
#include "screens/KeyHold.h"

#include <lumivex/input/InputManager.h>

#include <vector>

namespace {

struct Held {
    bool holding = false;
    std::vector<lx::EventKeyboard> keys;
};

Held& held() {
    static Held state;
    return state;
}

} // namespace

void KeyHold::begin() { held().holding = true; }

bool KeyHold::isHolding() { return held().holding; }

void KeyHold::keep(const lx::EventKeyboard& key) { held().keys.push_back(key); }

void KeyHold::release() {
    std::vector<lx::EventKeyboard> waiting;
    // The list is emptied before any delivery because a delivered key may call begin(); the keys
    // after it are then kept in the fresh list.
    waiting.swap(held().keys);
    held().holding = false;
    for (const lx::EventKeyboard& key : waiting) {
        if (held().holding) {
            keep(key);
        } else {
            // Through the input manager, so that a recording sees them where
            // the game does.
            lx::InputManager::deliver(key);
        }
    }
}

void KeyHold::clear() {
    held().holding = false;
    held().keys.clear();
}
