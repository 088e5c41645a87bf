#pragma once

// A small stacking player for recorded games: it keeps the right column free
// and drops an I piece into it once four rows wait, holding an I piece that
// comes too early. It reads the well and answers where the piece should go.

class Grid;

class Stacker {
public:
    struct Target {
        int rotation = 0;
        int pivotColumn = 0;
        bool hold = false;
    };

    // Where a piece of `pieceType` should go in `grid`, or the hold.
    static Target choose(const Grid& grid, int pieceType, bool canHold, int heldType);
};
