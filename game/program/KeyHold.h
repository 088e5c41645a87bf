#pragma once

#include <lumivex/input/InputSource.h>

#include <vector>

// Keys that arrive in the pass in which a game ends wait for the next step:
// the ended game's objects are still in the world until the end of the pass,
// and the new menu must not start a game beside them nor Escape quit the
// program from under it. At the step they reach every object in the order
// they came, so Escape then Enter in one pass ends a game and starts another.
class KeyHold {
public:
    // A game has ended in this pass: keys from now on wait.
    void begin() { holding = true; }
    bool isHolding() const { return holding; }
    // A key press or release to deliver again later.
    void keep(const lx::InputEvent& key) { keys.push_back(key); }
    // Delivers the waiting keys in order. A key that ends a game again makes
    // the keys after it wait for the next step.
    void release();

private:
    bool holding = false;
    std::vector<lx::InputEvent> keys;
};
