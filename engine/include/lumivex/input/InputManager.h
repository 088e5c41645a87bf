#pragma once

#include <lumivex/core/Manager.h>

namespace lx {

class Event;
class InputObserver;
class InputSource;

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

    // Plays from `source` in place of the window's keys: each pass delivers
    // the source's events, and the window's keys go to the source instead of
    // the objects. Null gives the keys back to the window. Not owned.
    void setInputSource(InputSource* source);
    // Shows every keyboard and focus delivery and the end of every pass to
    // `observer`, to record a game; null stops. Not owned.
    void setInputObserver(InputObserver* observer);

private:
    InputManager();
};

} // namespace lx
