/*
 * Turns the numbers of one game into rows of text for a narrow box. The public functions format
 * each value first, as a clock text, a whole number or a decimal with fixed places, then hand it
 * to line(), which pads the label so that the value ends at the box's right edge. Nothing is kept
 * between calls.
 */
#include "screens/TimedStats.h"

#include "rules/GameClock.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string line(const char* label, const std::string& value) {
    char text[64];
    // The label gets the columns the value leaves: "Pieces" with "42" is padded to 17 - 2 = 15.
    // The lower bound of 0 matters because printf takes a negative width as a positive one. A long
    // label is not cut, so the row can then exceed the box.
    const int labelWidth = std::max(0, STATISTICS_WIDTH - static_cast<int>(value.size()));
    std::snprintf(text, sizeof text, "%-*s%s", labelWidth, label, value.c_str());
    return text;
}

std::string line(const char* label, int value) { return line(label, std::to_string(value)); }

std::string decimal(double value, int places) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    return text;
}

std::string clearsBySize(const ScoringStatistics& counted) {
    std::string sizes;
    for (const int clears : counted.clearsBySize) {
        if (!sizes.empty()) {
            sizes += '/';
        }
        // Zeros are written too, since a count's place tells which size it belongs to.
        sizes += std::to_string(clears);
    }
    return sizes;
}

const char* heading(const GameNumbers& numbers) {
    switch (modeEnd(numbers.mode, numbers.lines, numbers.clockPasses)) {
        case ModeEnd::GOAL_ROWS_CLEARED: return "SPRINT COMPLETE!";
        case ModeEnd::TIME_UP: return "TIME UP!";
        case ModeEnd::NOT_YET: break;
    }
    return "GAME OVER!!";
}

} // namespace

std::vector<std::string> liveStatistics(const GameNumbers& numbers) {
    const int pieces = numbers.statistics.pieces;
    const int passes = numbers.clockPasses;
    std::vector<std::string> lines{
        line("Time", clockText(passes)),
        line("Pieces", pieces),
        line("Pieces/s", decimal(piecesPerSecond(pieces, passes), 2)),
        line("Lines", numbers.lines),
        line("Lines/min", decimal(rowsPerMinute(numbers.lines, passes), 1)),
    };
    if (numbers.mode == GameMode::ULTRA) {
        lines.push_back(line("Score/min", decimal(scorePerMinute(numbers.score, passes), 0)));
    }
    return lines;
}

std::vector<std::string> resultLines(const GameNumbers& numbers) {
    const ScoringStatistics& counted = numbers.statistics;
    // Below 0 means there is no time to show; 0 itself would be shown as a time.
    const int time = numbers.sprintTime();
    return {
        heading(numbers),
        numbers.mode == GameMode::SPRINT ? line("Time", time >= 0 ? clockText(time) : "-")
                                         : line("Score", numbers.score),
        line("Pieces", counted.pieces),
        line("Pieces/s", decimal(piecesPerSecond(counted.pieces, numbers.clockPasses), 2)),
        line("Lines", numbers.lines),
        line("Clears", clearsBySize(counted)),
        line("T-spins", counted.tSpins),
        line("Best combo", counted.longestCombo),
        line("Back-to-back", counted.backToBacks),
        line("Perfect clears", counted.perfectClears),
    };
}
