/*
 * Derives level and end from the scored rows; lock() reads the level before adding its rows, and
 * the clock stops at the end.
 */
#include "rules/TimedGame.h"

#include "rules/ModernGravity.h"

TimedGame::TimedGame(GameMode mode, int firstLevel)
    : gameMode(mode), startLevel(startLevelFor(mode, firstLevel)) {}

int TimedGame::level() const { return levelAfterRows(startLevel, rows()); }

LockAward TimedGame::lock(LockOutcome outcome) { return scoring.lock(outcome, level()); }

void TimedGame::pass() {
    if (end() == ModeEnd::NOT_YET) {
        ++passes;
    }
}
