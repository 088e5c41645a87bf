#pragma once

#include "rules/FinishedGame.h"

#include <string>
#include <vector>

// The lines the box under the score panel shows for SPRINT and ULTRA, each
// a label and a value filling the box's width: the statistics while the game
// runs, and its results once it is over.

inline constexpr int STATISTICS_WIDTH = 17;

// The clock, pieces, pieces per second, rows, rows per minute and, in ULTRA,
// the score per minute.
std::vector<std::string> liveStatistics(const GameNumbers& numbers);

// The heading ("SPRINT COMPLETE!", "TIME UP!" or, after a top-out,
// "GAME OVER!!"), the time (SPRINT, "-" without one) or the score (ULTRA),
// pieces, pieces per second, rows, the clears of one to four rows ("Clears
// 3/2/0/1"), T-spins, the longest
// combo, back-to-backs and perfect clears.
std::vector<std::string> resultLines(const GameNumbers& numbers);
