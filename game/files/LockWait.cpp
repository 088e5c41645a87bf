/*
 * Tracks one wait: missed() opens it or renews lastTry, timeToSay() marks it told, which slows
 * due() to RETRY_INTERVAL, and ended() clears it.
 */
#include "files/LockWait.h"

void LockWait::missed() {
    const TimePoint time = now();
    if (!active) {
        active = true;
        told = false;
        since = time;
    }
    lastTry = time;
}

bool LockWait::due() const { return !told || now() - lastTry >= RETRY_INTERVAL; }

bool LockWait::timeToSay() {
    if (!active || told || now() - since < WAIT_BEFORE_SAYING) {
        return false;
    }
    told = true;
    return true;
}

void LockWait::ended() {
    active = false;
    told = false;
}
