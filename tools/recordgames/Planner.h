#pragma once

// The planning player of SPRINT and ULTRA. It knows the well as a table of
// cells and the falling piece as a pose (its pivot cell, the tiles' slot 0,
// and its rotation state), and follows the game's own rules for them: the
// shapes, turns and kick tests of rules/PieceRules, a fall every
// fallPasses(level) passes or every pass of soft drop, the T-spin of
// rules/TSpin at the lock. From the piece as it stands it finds every place
// the piece can lock in with the keys of one pass each (moves, turns, soft
// drop, a last turn at rest, the hard drop that locks), and chooses among
// them by the points the lock scores and by what it leaves in the well.

#include "rules/ModernScoring.h"
#include "rules/TSpin.h"
#include "rules/WellCells.h"

#include <array>
#include <cstdint>
#include <vector>

class Grid;

namespace planner {

inline constexpr int COLUMNS = WELL_COLUMNS;
inline constexpr int ROWS = WELL_ROWS;

struct Cell {
    int column = 0;
    int row = 0;
    bool operator==(const Cell&) const = default;
};

// The well's placed cells, a row as ten bits (bit c for column c), row 0 at
// the top. Outside the columns and below the floor is blocked; the rows
// above the well are open sky.
class Well {
public:
    static Well of(const Grid& grid);

    bool filled(int column, int row) const;
    bool blocked(int column, int row) const;
    void fill(int column, int row);
    // Removes the complete rows, drops the rest; answers how many went.
    int clearRows();
    bool empty() const;
    WellCells cells() const;
    const std::array<std::uint16_t, ROWS>& rowBits() const { return bits; }
    bool operator==(const Well&) const = default;

private:
    std::array<std::uint16_t, ROWS> bits{};
};

inline constexpr std::uint16_t FULL_ROW = (1U << COLUMNS) - 1U;

// Where a piece stands: its pivot cell and rotation state.
struct Pose {
    int column = 0;
    int row = 0;
    int rotation = 0;
    bool operator==(const Pose&) const = default;
};

std::array<Cell, 4> cellsOf(int pieceType, Pose pose);
bool fits(const Well& well, int pieceType, Pose pose);
// The same four cells, in any order.
bool sameCells(int pieceType, Pose a, Pose b);

// One key of one pass. SOFT holds the soft-drop key through the pass.
enum class Key : std::uint8_t { LEFT, RIGHT, CW, CCW, SOFT, HARD, HOLD };

// The falling piece as a pass begins.
struct Falling {
    int pieceType = 0;
    Pose pose;
    // Passes counted towards the next fall, as the game counts them.
    int fallCounter = 0;
    LastAction last;
};

// The piece after one pass with `key` (not HOLD): the key's move or turn,
// then the pass's fall. HARD gives the pose the piece locks in.
Falling afterPass(const Well& well, Falling piece, Key key, int fallEvery);

// A place a piece can lock in and the keys that take it there, one a pass,
// the last being HARD.
struct Placement {
    Pose pose;
    TSpin spin = TSpin::NONE;
    std::vector<Key> keys;
};

// Every place reachable from `piece`, by the fewest passes for each.
std::vector<Placement> placements(const Well& well, const Falling& piece, int fallEvery);

// What a lock does: the well after it and the lock as the scoring sees it.
struct Locked {
    Well well;
    LockOutcome outcome;
};
Locked lockIn(const Well& well, int pieceType, Pose pose, TSpin spin);

// All the game's state the choice needs, read from the world.
struct Situation {
    Well well;
    Falling piece;
    // Where a new piece appears.
    Pose spawn;
    int heldType = 0;
    bool canHold = true;
    // The coming pieces, the next first.
    std::vector<int> queue;
    int level = 1;
    ScoreChain chain;
};

struct Choice {
    // Hold first; the piece that comes out is planned when it is in play.
    bool hold = false;
    Placement placement;
    double value = 0;
};

// The best place for the piece, or the hold when the piece that comes out
// of it has a better one.
Choice choose(const Situation& situation);

} // namespace planner
