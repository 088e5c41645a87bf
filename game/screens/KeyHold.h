#pragma once

#include <lumivex/world/EventKeyboard.h>

// Keys that arrive in the pass in which a game ends wait for the next step:
// the ended game's objects are still in the world until the end of the pass,
// and the new menu must not start a game beside them nor Escape quit the
// program from under it. At the step they reach every object in the order
// they came, so Escape then Enter in one pass ends a game and starts another.
class KeyHold {
public:
    // A game has ended in this pass: keys from now on wait.
    static void begin();
    static bool isHolding();
    static void keep(const lx::EventKeyboard& key);
    // Delivers the waiting keys in order. A key that ends a game again makes
    // the keys after it wait for the next step.
    static void release();
    // Nothing held: a fresh program.
    static void clear();

    KeyHold() = delete;
};
