#pragma once

#include "rules/GameMode.h"
#include "rules/ModernScoring.h"

// The running numbers of one SPRINT or ULTRA game: its modern score, its
// level (one more every ten rows), its clock and whether the mode has ended
// it. Whoever runs the game feeds it each lock, each dropped cell and each
// pass the clock counts (never a pass in pause), and asks it when to stop.
class TimedGame {
public:
    TimedGame(GameMode mode, int startLevel);

    // Scores a lock at the level in force and raises the level after it.
    LockAward lock(LockOutcome outcome);
    void softDrop(int cells) { scoring.softDrop(cells); }
    void hardDrop(int cells) { scoring.hardDrop(cells); }
    // One pass of the clock; the clock stops once the mode has ended.
    void pass();

    // Why the mode is over, or NOT_YET; a top-out is not the mode's to tell.
    ModeEnd end() const { return modeEnd(gameMode, rows(), passes); }
    GameMode mode() const { return gameMode; }
    int level() const;
    int score() const { return scoring.score(); }
    int rows() const { return scoring.statistics().rows; }
    int clockPasses() const { return passes; }
    const ScoringStatistics& statistics() const { return scoring.statistics(); }

private:
    GameMode gameMode;
    int startLevel;
    int passes = 0;
    ModernScoring scoring;
};
