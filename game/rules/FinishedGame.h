#pragma once

#include "rules/GameMode.h"
#include "rules/ModernScoring.h"

#include <string>

// The numbers of a game as the score panel keeps them.
struct GameNumbers {
    int score = 0;
    int lines = 0;
    int level = 1;
    int startLevel = 1;
    GameMode mode = GameMode::CLASSIC;
    // Passes the clock of SPRINT or ULTRA has counted, pauses left out; 0 in
    // the classic game, which has no clock.
    int clockPasses = 0;
    // What the locks of SPRINT or ULTRA did; the classic game counts none.
    ScoringStatistics statistics;

    // A SPRINT game's time: the clock at its fortieth row, or -1 when it
    // ended without reaching it (and in any other mode).
    int sprintTime() const {
        return modeEnd(mode, lines, clockPasses) == ModeEnd::GOAL_ROWS_CLEARED ? clockPasses : -1;
    }

    bool operator==(const GameNumbers&) const = default;
};

// A player's game as it ended, however it ended (a top-out, Escape, the
// window closed, a stop signal): made once, and every file that keeps the
// game is written from it, so that they cannot disagree.
struct FinishedGame {
    GameNumbers numbers;
    // The game's length in passes of the loop.
    int passes = 0;
    // When it ended, UTC, as "2026-12-15T22:19:42Z".
    std::string ended;
};
