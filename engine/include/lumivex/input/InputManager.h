#pragma once

#include <lumivex/core/Manager.h>
#include <lumivex/input/Key.h>

#include <array>

namespace lx {

class Event;
class InputObserver;
class InputSource;

// Turns the window's pending events into engine events once per pass: key
// presses and releases, mouse moves and clicks, focus changes and the window
// closing. Keeps which keys are held.
class InputManager : public Manager {
public:
    static InputManager& getInstance();

    // Turns key repeat off. -1 when the display has no window.
    int startUp() override;
    void shutDown() override;

    // Takes every pending window event and delivers each at once.
    void pollInput();

    // Delivers an input event to every object of a copy of the world's list,
    // ignoring the results. Every input event of a pass goes through here, so
    // the key state follows exactly what the objects were told: a keyboard
    // event updates it first, and a focus loss first delivers a release for
    // every key still held (the window is not told of keys released while it
    // has no focus).
    static void deliver(const Event& event);

    // Whether the key is held now, by the events delivered so far.
    bool isKeyDown(Key key) const;

    // Plays from `source` in place of the window's keys: each pass delivers
    // the source's events, and the window's keys and focus changes go to the
    // source instead of the objects. Null gives them back to the window. Not
    // owned.
    void setInputSource(InputSource* source);
    // Shows every keyboard and focus delivery and the end of every pass to
    // `observer`, to record a game; null stops. Not owned.
    void setInputObserver(InputObserver* observer);

private:
    InputManager();
    void releaseHeldKeys();
    // True when the window's events are to be read this pass.
    bool windowDue();

    std::array<bool, KEY_COUNT> held{};
    int passesSinceWindowPolled = 0;
};

} // namespace lx
