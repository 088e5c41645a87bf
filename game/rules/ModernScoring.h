#pragma once

#include "rules/TSpin.h"

#include <array>
#include <string>
#include <vector>

// The scoring of the timed modes, lock by lock. Every amount is multiplied
// by the level in force when the piece locked:
//
//   rows cleared       0     1     2     3     4
//   plain              0   100   300   500   800
//   T-spin mini      100   200   400     -     -
//   T-spin           400   800  1200  1600     -
//   perfect clear      -   800  1200  1800  2000  (3200 for a back-to-back four)
//
// A difficult clear (four rows, or a T-spin or mini that clears rows) that
// follows another with no plain one to three row clear between them is a
// back-to-back and scores 1.5 times; locks that clear nothing leave the chain
// as it is. Each further lock in an unbroken run of clearing locks adds
// 50 x combo x level, the first of the run having combo 0. The perfect-clear
// bonus and the combo are not multiplied by the back-to-back.

// What one lock did, as the scoring needs it.
struct LockOutcome {
    // Rows the lock completed, 0 to 4.
    int rows = 0;
    TSpin spin = TSpin::NONE;
    // Nothing is left in the well once the rows are gone.
    bool wellEmpty = false;
};

// What carries from one lock to the next.
struct ScoreChain {
    // The last clear was a difficult one, so the next difficult clear is a
    // back-to-back.
    bool backToBackReady = false;
    // The combo of the last lock: 0 for the first of a run of clearing
    // locks, -1 when the last lock cleared nothing.
    int combo = -1;

    bool operator==(const ScoreChain&) const = default;
};

// Beside the well, after a lock: "SINGLE" to "QUADRUPLE", "T-SPIN", "T-SPIN
// MINI", "T-SPIN DOUBLE", "T-SPIN MINI SINGLE", ...
inline constexpr const char* BACK_TO_BACK_WORDS = "BACK-TO-BACK";
inline constexpr const char* PERFECT_CLEAR_WORDS = "PERFECT CLEAR";
// Followed by a blank and the combo count: "COMBO 3".
inline constexpr const char* COMBO_WORDS = "COMBO";

// What one lock was worth.
struct LockAward {
    int points = 0;
    bool backToBack = false;
    // The combo count of this lock, 0 when it is not a further lock of a run.
    int combo = 0;
    bool perfectClear = false;
    // The words to show for it, in order: the kind of clear, then
    // "BACK-TO-BACK", "COMBO n" and "PERFECT CLEAR" as they apply; none for
    // a lock that cleared nothing and was no T-spin.
    std::vector<std::string> words;
    ScoreChain chainAfter;
};

// Scores one lock at a level (values below 1 count as 1). Outcomes a T piece
// cannot give are read as the nearest it can: a mini of three rows as a full
// T-spin, a spin of four rows as a plain clear; rows outside 0 to 4 are
// brought inside.
LockAward scoreLock(LockOutcome lock, int level, const ScoreChain& before);

inline constexpr int SOFT_DROP_POINTS_PER_CELL = 1;
inline constexpr int HARD_DROP_POINTS_PER_CELL = 2;

// The counts a results screen shows.
struct ScoringStatistics {
    int pieces = 0;
    int rows = 0;
    // Clears of one to four rows, at index 0 to 3.
    std::array<int, 4> clearsBySize{};
    // Every T-spin, full or mini, with rows or without.
    int tSpins = 0;
    int miniTSpins = 0;
    int longestCombo = 0;
    int backToBacks = 0;
    int perfectClears = 0;

    bool operator==(const ScoringStatistics&) const = default;
};

// The running score of one game of a timed mode: each lock and each cell of
// soft or hard drop goes through it.
class ModernScoring {
public:
    // Scores a lock, adds its points and counts it.
    LockAward lock(LockOutcome outcome, int level);
    // Points for cells fallen by soft or hard drop; they do not depend on the
    // level and touch no chain.
    void softDrop(int cells);
    void hardDrop(int cells);

    int score() const { return points; }
    const ScoreChain& chain() const { return running; }
    const ScoringStatistics& statistics() const { return counted; }

private:
    void count(const LockOutcome& outcome, const LockAward& award);

    int points = 0;
    ScoreChain running;
    ScoringStatistics counted;
};
