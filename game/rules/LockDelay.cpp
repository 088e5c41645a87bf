/*
 * Counts resting passes towards a lock; a new lowest row is handled first, so a move in that pass
 * costs no restart.
 */
#include "rules/LockDelay.h"

bool LockDelay::pass(const PiecePass& what) {
    if (what.newLowestRow) {
        counted = 0;
        resets = LOCK_DELAY_RESETS;
        touched = false;
    }
    if (what.movedOrTurned && touched && resets > 0) {
        --resets;
        counted = 0;
    }
    if (!what.onStack) {
        return false;
    }
    touched = true;
    ++counted;
    return counted >= LOCK_DELAY_PASSES;
}
