#pragma once

// A search for a perfect clear from the first pieces of a game: which pieces
// go where, the hold taking part, so that the well is empty again after a
// few locks. It knows only the pieces, never the keys; the planning player
// finds the keys that take each piece to its place.

#include "Planner.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace planner {

// One piece of the plan: whether to hold first, and where the piece then in
// play goes.
struct ClearingTurn {
    bool holdFirst = false;
    int pieceType = 0;
    Pose pose;
};

// The first pieces a game seeded with `seed` deals, its first piece first:
// the two bags drawn before play, which nothing in play changes.
std::vector<int> openingPieces(std::uint32_t seed);

// Locks that empty an empty well again, for `pieces` dealt in that order
// (the first in play, the hold empty), filling no more than the bottom two
// rows, or else four; nothing when no such plan exists.
std::optional<std::vector<ClearingTurn>> findOpeningClear(const std::vector<int>& pieces);

} // namespace planner
