#pragma once

// Plays a SPRINT or ULTRA game in progress to its end, headless, a key a
// pass: at each piece it reads the well, the piece, the coming pieces and
// the hold from the world, asks the planner where the piece should go (or
// follows an opening plan for a perfect clear), and then checks the real
// piece after every pass, planning again whenever it is not where the plan
// said it would be.

#include "OpeningClear.h"

#include "rules/ModernScoring.h"

#include <optional>
#include <vector>

struct TimedResult {
    ScoringStatistics statistics;
    int clockPasses = 0;
    int score = 0;
    // Locks of a T-spin, full or mini, that cleared rows.
    int spinClears = 0;
    // The mode ended the game (the 40th row, the time), not a top-out.
    bool modeOver = false;
    // Passes the game ran, and those in which the piece was not where the
    // plan expected it.
    int passes = 0;
    int replans = 0;
};

class TimedPlayer {
public:
    // With `opening`, the first pieces follow it as long as the game deals
    // the pieces it expects and the keys take them there.
    explicit TimedPlayer(std::optional<std::vector<planner::ClearingTurn>> opening = std::nullopt)
        : openingPlan(std::move(opening)) {}

    // Plays the game now running until it ends or `passLimit` passes ran.
    TimedResult play(int passLimit);

private:
    std::optional<std::vector<planner::ClearingTurn>> openingPlan;
};
