#pragma once

#include <lumivex/input/Key.h>

#include <optional>

namespace lx {

// One keyboard or focus event of a pass, as the engine delivers it to the
// objects. Mouse events are not among them: a game driven by recorded input
// plays from the keyboard alone.
struct InputEvent {
    enum class Kind { KEY_PRESSED, KEY_RELEASED, FOCUS_LOST, FOCUS_GAINED };
    Kind kind = Kind::KEY_PRESSED;
    // The key for the key events; NO_KEY for the focus events.
    Key key = NO_KEY;

    bool operator==(const InputEvent&) const = default;
};

// Gives the input of every pass in place of the window's, for a game that
// plays from recorded input. Installed with InputManager::setInputSource.
class InputSource {
public:
    virtual ~InputSource() = default;

    // A pass starts: called once per pass, after the window's own events
    // (if there is a window), before the pass's events are asked for.
    virtual void passStarts() {}

    // The pass's next event, or nothing when it has no more. Each event is
    // delivered before the next is asked for, so that a source sees what
    // one did before it gives the next.
    virtual std::optional<InputEvent> nextInput() = 0;

    // A key or focus event of the window while this source is in use. It
    // does not reach the objects; the source may act on it (a key that stops
    // the recorded game, say).
    virtual void windowInput(const InputEvent& event) { static_cast<void>(event); }
};

// Sees the input the objects are given, for a game that records it.
// Installed with InputManager::setInputObserver.
class InputObserver {
public:
    virtual ~InputObserver() = default;

    // A keyboard or focus event about to be delivered, whoever delivers it
    // (the window, a source, a test). Events that the engine delivers as a
    // consequence of another (the releases of the keys held when the focus
    // goes) are not shown: delivering the first one again brings them back.
    virtual void inputDelivered(const InputEvent& event) = 0;

    // The pass has taken its input (the window's and a source's); what is
    // delivered from here to passEnded comes from the objects themselves,
    // after the world has moved.
    virtual void passInputTaken() {}

    // The pass has ended (after its step event): input delivered from here
    // on belongs to the next pass, even when it comes before that pass polls
    // the window.
    virtual void passEnded() = 0;
};

} // namespace lx
