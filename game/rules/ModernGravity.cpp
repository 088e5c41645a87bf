#include "rules/ModernGravity.h"

#include "rules/GameClock.h"

#include <algorithm>
#include <cmath>

namespace {

// From this level on the fall is far below a pass; stopping here also keeps
// the formula's base, which would turn negative past level 115, positive.
constexpr int FASTEST_LEVEL = 30;

} // namespace

int levelAfterRows(int startLevel, int rows) {
    return std::max(startLevel, 1) + std::max(rows, 0) / ROWS_PER_LEVEL;
}

double fallSeconds(int level) {
    const int steps = std::clamp(level, 1, FASTEST_LEVEL) - 1;
    return std::pow(0.8 - steps * 0.007, steps);
}

int fallPasses(int level) {
    const double passes = fallSeconds(level) * CLOCK_PASSES_PER_SECOND;
    return std::max(1, static_cast<int>(std::lround(passes)));
}
