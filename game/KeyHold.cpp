/*
 * Queues keyboard events in one state shared by the whole program, until release() sends them to
 * the world in the order kept or clear() drops them.
 */
#include "KeyHold.h"

#include <lumivex/world/WorldManager.h>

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
    // Taking the list first keeps the loop valid: if handling a key begins a new hold, the keys
    // after it go back into the emptied list, still in order.
    waiting.swap(held().keys);
    held().holding = false;
    for (const lx::EventKeyboard& key : waiting) {
        if (held().holding) {
            keep(key);
        } else {
            lx::WorldManager::getInstance().sendEvent(&key);
        }
    }
}

void KeyHold::clear() {
    held().holding = false;
    held().keys.clear();
}
