#pragma once

#include <lumivex/core/Manager.h>

namespace lx {

class Event;

// Turns the window's pending events into engine events once per pass: key
// presses and releases, mouse moves and clicks, and the window closing.
class InputManager : public Manager {
public:
    static InputManager& getInstance();

    // Turns key repeat off. -1 when the display has no window.
    int startUp() override;
    void shutDown() override;

    // Takes every pending window event and delivers each at once.
    void pollInput();

    // Delivers an input event to every object of a copy of the world's list,
    // ignoring the results.
    static void deliver(const Event& event);

private:
    InputManager();
};

} // namespace lx
