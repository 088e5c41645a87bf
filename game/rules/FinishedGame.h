#pragma once

#include <string>

// The numbers of a game as the score panel keeps them.
struct GameNumbers {
    int score = 0;
    int lines = 0;
    int level = 1;
    int startLevel = 1;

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
