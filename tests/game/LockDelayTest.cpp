#include "rules/LockDelay.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One character a pass:
//   '-' in the air            '_' resting on the stack
//   'm' moved or turned on the stack
//   'k' turned up off the stack (a kick out of a hollow)
//   'v' fell to a new lowest row and rests there
PiecePass passOf(char c) {
    switch (c) {
        case '_': return {true, false, false};
        case 'm': return {true, true, false};
        case 'k': return {false, true, false};
        case 'v': return {true, false, true};
        default: return {false, false, false};
    }
}

struct LockCase {
    const char* name;
    std::string passes;
    // The pass, counted from 1, in which the piece locks.
    int locksAt;
};

class LockDelayTest : public ::testing::TestWithParam<LockCase> {};

TEST_P(LockDelayTest, LocksInTheExpectedPassAndTheNextPieceStartsAfresh) {
    const LockCase& c = GetParam();
    LockDelay delay;
    int locksAt = 0;
    for (std::size_t i = 0; i < c.passes.size() && locksAt == 0; ++i) {
        if (delay.pass(passOf(c.passes[i]))) {
            locksAt = static_cast<int>(i) + 1;
        }
    }
    EXPECT_EQ(locksAt, c.locksAt);

    delay.newPiece();
    for (int pass = 1; pass < LOCK_DELAY_PASSES; ++pass) {
        ASSERT_FALSE(delay.pass(passOf('m')));
    }
    EXPECT_EQ(delay.resetsLeft(), 2);
}

const std::string FIFTEEN_MOVES(15, 'm');

const LockCase LOCK_CASES[] = {
    {"FifteenPassesOnTheStack", std::string(15, '_'), 15},
    {"NothingLocksInTheAir", std::string(40, '-'), 0},
    {"AMoveStartsTheCountAgain", std::string(10, '_') + "m" + std::string(20, '_'), 25},
    {"MovesBeforeTouchingDownCostNothing", std::string(30, 'k') + "_" + FIFTEEN_MOVES + std::string(20, '_'),
     30 + 16 + 14},
    // The fifteenth move restarts the count in pass 16; later moves do not.
    {"AfterFifteenRestartsMovesNoLongerDelay", std::string("_") + std::string(40, 'm'), 16 + 14},
    {"ANewLowestRowGivesTheRestartsBack",
     std::string("_") + FIFTEEN_MOVES + "-v" + std::string(5, 'm') + std::string(30, '_'), 23 + 14},
    {"LandingAgainOnTheSameRowGivesNothingBack",
     std::string("_") + FIFTEEN_MOVES + "-_" + std::string(5, 'm') + std::string(30, '_'), 16 + 15},
    {"PassesOffTheStackPauseTheCount", std::string("_") + FIFTEEN_MOVES + "k---" + std::string(30, '_'),
     20 + 14},
};

INSTANTIATE_TEST_SUITE_P(Passes, LockDelayTest, ::testing::ValuesIn(LOCK_CASES),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
