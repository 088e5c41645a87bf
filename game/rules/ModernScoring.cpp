/*
 * Scores one lock at a time. scoreLock is a pure step: it corrects the outcome, adds up the
 * points, works out the next chain and words the result. ModernScoring holds what lasts through a
 * game and feeds each award's chainAfter into the next lock, so locks must arrive in the order
 * they were played.
 */
#include "rules/ModernScoring.h"

#include <algorithm>

namespace {

constexpr int MAX_ROWS = 4;
constexpr std::array<int, MAX_ROWS + 1> PLAIN{0, 100, 300, 500, 800};
// The 0 for three rows is not reached, because possible() has made such a mini a full T-spin
// before the lookup.
constexpr std::array<int, MAX_ROWS> MINI{100, 200, 400, 0};
constexpr std::array<int, MAX_ROWS> FULL{400, 800, 1200, 1600};
constexpr std::array<int, MAX_ROWS + 1> PERFECT{0, 800, 1200, 1800, 2000};
constexpr int PERFECT_BACK_TO_BACK_QUADRUPLE = 3200;
constexpr int COMBO_STEP = 50;

constexpr std::array<const char*, MAX_ROWS + 1> ROW_NAMES{"", "SINGLE", "DOUBLE", "TRIPLE", "QUADRUPLE"};

std::size_t at(int index) { return static_cast<std::size_t>(index); }

// Brings an outcome a T piece could not give to the nearest one it can.
LockOutcome possible(LockOutcome lock) {
    // The clamp comes first, so that 6 rows become 4 and then lose their spin below; the table
    // lookups rely on this range.
    lock.rows = std::clamp(lock.rows, 0, MAX_ROWS);
    if (lock.spin == TSpin::MINI && lock.rows == 3) {
        lock.spin = TSpin::FULL;
    }
    if (lock.rows == MAX_ROWS) {
        lock.spin = TSpin::NONE;
    }
    return lock;
}

int actionPoints(const LockOutcome& lock) {
    switch (lock.spin) {
        case TSpin::MINI: return MINI[at(lock.rows)];
        case TSpin::FULL: return FULL[at(lock.rows)];
        case TSpin::NONE: break;
    }
    return PLAIN[at(lock.rows)];
}

bool difficult(const LockOutcome& lock) {
    return lock.rows == MAX_ROWS || (lock.spin != TSpin::NONE && lock.rows > 0);
}

std::string clearWords(const LockOutcome& lock) {
    std::string words;
    if (lock.spin != TSpin::NONE) {
        words = lock.spin == TSpin::MINI ? "T-SPIN MINI" : "T-SPIN";
        if (lock.rows > 0) {
            words += ' ';
        }
    }
    return words + ROW_NAMES[at(lock.rows)];
}

} // namespace

// Example: a T-spin double at level 2, with a back-to-back ready and combo 0 before it, gives 1200
// x 2 = 2400, plus 1200 for the back-to-back, plus 50 x 1 x 2 for the combo: 3700.
LockAward scoreLock(LockOutcome lock, int level, const ScoreChain& before) {
    lock = possible(lock);
    level = std::max(level, 1);
    LockAward award;
    award.chainAfter = before;

    int points = actionPoints(lock) * level;
    if (difficult(lock)) {
        award.backToBack = before.backToBackReady;
        award.chainAfter.backToBackReady = true;
        if (award.backToBack) {
            // Every amount is a multiple of 100, so half of it is whole.
            points += points / 2;
        }
    } else if (lock.rows > 0) {
        award.chainAfter.backToBackReady = false;
    }

    if (lock.rows > 0) {
        // The run starts from -1, so its first clear gets combo 0 and adds no points.
        award.chainAfter.combo = before.combo + 1;
        award.combo = award.chainAfter.combo;
        points += COMBO_STEP * award.combo * level;
    } else {
        award.chainAfter.combo = -1;
    }

    award.perfectClear = lock.rows > 0 && lock.wellEmpty;
    if (award.perfectClear) {
        const bool backToBackQuadruple = award.backToBack && lock.rows == MAX_ROWS;
        // Added after the back-to-back half, so the bonus is not raised by it. A back-to-back four
        // at level 1 gives 800 + 400 + 3200 = 4400 before any combo.
        points += (backToBackQuadruple ? PERFECT_BACK_TO_BACK_QUADRUPLE : PERFECT[at(lock.rows)]) * level;
    }
    award.points = points;

    // A T-spin without rows still has words here; a plain lock without rows gives an empty string
    // and adds none.
    if (std::string clear = clearWords(lock); !clear.empty()) {
        award.words.push_back(std::move(clear));
    }
    if (award.backToBack) {
        award.words.emplace_back(BACK_TO_BACK_WORDS);
    }
    if (award.combo > 0) {
        award.words.push_back(std::string(COMBO_WORDS) + ' ' + std::to_string(award.combo));
    }
    if (award.perfectClear) {
        award.words.emplace_back(PERFECT_CLEAR_WORDS);
    }
    return award;
}

LockAward ModernScoring::lock(LockOutcome outcome, int level) {
    LockAward award = scoreLock(outcome, level, running);
    points += award.points;
    running = award.chainAfter;
    // scoreLock corrected its own copy, so the outcome is corrected again here to make the
    // statistics agree with the points.
    count(possible(outcome), award);
    return award;
}

// A negative count of cells adds nothing, so a drop cannot lower the score.
void ModernScoring::softDrop(int cells) { points += SOFT_DROP_POINTS_PER_CELL * std::max(cells, 0); }

void ModernScoring::hardDrop(int cells) { points += HARD_DROP_POINTS_PER_CELL * std::max(cells, 0); }

void ModernScoring::count(const LockOutcome& outcome, const LockAward& award) {
    ++counted.pieces;
    counted.rows += outcome.rows;
    if (outcome.rows > 0) {
        ++counted.clearsBySize[at(outcome.rows - 1)];
    }
    if (outcome.spin != TSpin::NONE) {
        ++counted.tSpins;
        counted.miniTSpins += outcome.spin == TSpin::MINI ? 1 : 0;
    }
    counted.longestCombo = std::max(counted.longestCombo, award.combo);
    counted.backToBacks += award.backToBack ? 1 : 0;
    counted.perfectClears += award.perfectClear ? 1 : 0;
}
