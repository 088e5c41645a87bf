#include "rules/TSpin.h"

#include "rules/PieceRules.h"

namespace {

constexpr int T_PIECE_TYPE = 5;
// The T's nub, the cell beside the centre that the piece points with.
constexpr int T_NUB_SLOT = 2;

struct Step {
    int x = 0;
    int y = 0;
};

Step nubDirection(int rotation) {
    const lx::Vector nub = rotateOffset(T_NUB_SLOT, T_PIECE_TYPE, rotation);
    return {static_cast<int>(nub.x), static_cast<int>(nub.y)};
}

} // namespace

TSpin detectTSpin(const WellCells& well, TPose t, LastAction last) {
    if (!last.turn) {
        return TSpin::NONE;
    }
    int corners = 0;
    for (const int dx : {-1, 1}) {
        for (const int dy : {-1, 1}) {
            corners += well.blocked(t.column + dx, t.row + dy) ? 1 : 0;
        }
    }
    if (corners < 3) {
        return TSpin::NONE;
    }
    // The front corners lie on the nub's side: the nub's cell plus or minus
    // the direction across it.
    const Step nub = nubDirection(t.rotation);
    const Step across{-nub.y, nub.x};
    const bool frontFirst = well.blocked(t.column + nub.x + across.x, t.row + nub.y + across.y);
    const bool frontSecond = well.blocked(t.column + nub.x - across.x, t.row + nub.y - across.y);
    const bool lastKick = last.kickTest == KICK_TESTS - 1;
    return (frontFirst && frontSecond) || lastKick ? TSpin::FULL : TSpin::MINI;
}
