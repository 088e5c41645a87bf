#pragma once

#include "rules/WellCells.h"

// What a locking T piece was worth beyond its rows.
enum class TSpin { NONE, MINI, FULL };

// Where a T piece lies: its centre cell (the pivot, slot 0) and its rotation
// state 0 to 3, the state telling which way its nub points (0 up, 1 right,
// 2 down, 3 left).
struct TPose {
    int column = 0;
    int row = 0;
    int rotation = 0;
};

// How the piece got where it locks: whether its last successful action was a
// turn rather than a move or a fall, and which kick test (0 to 4) that turn
// used.
struct LastAction {
    bool turn = false;
    int kickTest = 0;
};

// The three-corner rule, for a T piece about to lock in `well` (the T's own
// cells may be in it or not: they are never corners). A T-spin needs a turn
// as the last action and at least three of the four cells diagonal to the
// centre blocked (filled, a wall or the floor). It is full when both front
// corners, the two beside the nub, are among them, or when the turn needed
// the last kick test; otherwise it is a mini.
TSpin detectTSpin(const WellCells& well, TPose t, LastAction last);
