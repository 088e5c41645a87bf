#pragma once

inline constexpr int LOCK_DELAY_PASSES = 15; // 500 ms of the 33 ms loop
inline constexpr int LOCK_DELAY_RESETS = 15;

// What happened to the falling piece in one pass, after the pass's moves,
// turns and fall.
struct PiecePass {
    // The piece rests on the stack or the floor: it cannot fall this pass.
    bool onStack = false;
    // A move or turn succeeded in this pass.
    bool movedOrTurned = false;
    // The piece reached a row lower than any it had reached before (a new
    // piece's spawn row counts as its first lowest row, not a new one).
    bool newLowestRow = false;
};

// When a piece resting on the stack locks, counted in passes of the loop.
//
// A piece locks on its fifteenth pass on the stack. A move or turn that
// succeeds once the piece has touched the stack starts that count again, at
// most fifteen times; after that the count runs on through moves and turns
// and the piece locks when it runs out. Reaching a new lowest row starts the
// count again and gives all fifteen restarts back. Passes off the stack (the
// piece moved over a gap or turned up out of a hollow) pause the count; moves
// and turns made before the piece first touches down at its lowest row cost
// nothing.
//
// One object per game: call newPiece() when a piece appears, then pass()
// once each pass while it falls; a hard drop locks without asking.
class LockDelay {
public:
    void newPiece() { *this = LockDelay(); }
    // Takes in one pass; true when the piece must lock now.
    bool pass(const PiecePass& what);

    // Passes on the stack counted since the last restart.
    int passesCounted() const { return counted; }
    int resetsLeft() const { return resets; }

private:
    int counted = 0;
    int resets = LOCK_DELAY_RESETS;
    // The piece has rested on the stack since it reached its lowest row.
    bool touched = false;
};
