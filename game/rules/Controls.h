#pragma once

#include "rules/Bindings.h"

#include <optional>

// Something the falling piece is asked to do.
struct Command {
    Action action;
    // For sideways moves: how many cells, at most; the piece stops at the
    // first that is blocked.
    int cells = 1;

    bool operator==(const Command&) const = default;
};

// A sideways move that goes as far as the piece can.
inline constexpr int TO_THE_WALL = 1000;

// Turns the keys of each pass into what the piece should do, auto-shift
// included. It counts passes of the loop, never wall-clock time, so that the
// same keys in the same passes always give the same game.
//
// A press of Left or Right moves one cell at once; held, the move repeats
// after the delay and then at the repeat rate (a rate of 0 passes goes to the
// wall at once). The last of the two pressed wins; releasing it while the
// other is held hands the repeat back to the other, which keeps its own count.
class Controls {
public:
    Controls(const Bindings& keys, int delayPasses, int repeatPasses);

    // Milliseconds as passes of the 33 ms loop, to the nearest pass.
    static int passesOf(int milliseconds);

    // What a press asks for at once, if anything.
    std::optional<Command> press(lx::Key key);
    void release(lx::Key key);
    // The repeat of this pass, if any: call once per pass, after the keys.
    std::optional<Command> pass();
    // A new piece waits its own delay before a held direction moves it.
    void newPiece();

    const Bindings& getBindings() const { return bindings; }

private:
    struct Direction {
        bool held = false;
        // Passes since the press, counted at each pass after the press's own.
        int passesHeld = 0;
    };

    Direction& direction(Action action) { return action == Action::MOVE_LEFT ? left : right; }
    bool isRepeatDue(int passesHeld) const;

    Bindings bindings;
    int delay;
    int repeat;
    Direction left;
    Direction right;
    // The direction that repeats: the last one pressed that is still held.
    std::optional<Action> shifting;
};
