/*
 * Checks the scoring rules on plain values, with no engine running. A drawn well becomes cells,
 * the pose of the T is found in the drawing, the spin is judged and the full rows are cleared; the
 * resulting LockOutcome is then scored with a fresh chain. The chain tests skip the drawing and
 * feed ready outcomes to one ModernScoring, whose back-to-back chain and combo carry over from
 * lock to lock. The rest covers statistics, drop points, impossible outcomes and the edges of the
 * well.
 */
#include "rules/ModernScoring.h"

#include "rules/TSpin.h"
#include "rules/WellCells.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// A lock drawn as the well just before its rows go: '#' the stack, 'T' the
// cells of a T piece that locks there, any other letter those of another
// piece, '.' empty. The last line is the floor row.
struct LockPicture {
    const char* name;
    const char* picture;
    LastAction last;
    TSpin spin;
    int rows;
    // Compared in order: the clear first, then back-to-back, combo and perfect clear. Empty when
    // the lock earns nothing.
    Words words;
    // Points from a fresh game at level 1 and at level 3.
    int levelOne;
    int levelThree;
};

// The T's centre is the T cell with three T neighbours; its nub points away
// from the side that has none.
std::optional<TPose> tPoseIn(const WellCells& tCells) {
    for (int row = 0; row < WELL_ROWS; ++row) {
        for (int column = 0; column < WELL_COLUMNS; ++column) {
            if (!tCells.filled(column, row)) {
                continue;
            }
            // Cells outside the well are asked about too and have to read as empty here. For a T
            // against the left wall, a filled column -1 would make four neighbours, and no centre
            // would be found.
            const bool up = tCells.filled(column, row - 1);
            const bool right = tCells.filled(column + 1, row);
            const bool down = tCells.filled(column, row + 1);
            const bool left = tCells.filled(column - 1, row);
            // The bools add up as 0 or 1. The three outer cells of a T touch just one T cell, the
            // centre, so only the centre reaches 3.
            if (up + right + down + left == 3) {
                // The empty side is opposite the nub: nothing below means the nub is up (0),
                // nothing to the left means right (1), nothing above means down (2). "TTT" over a
                // single T has no T above its centre, so it is rotation 2.
                const int rotation = !down ? 0 : !left ? 1 : !up ? 2 : 3;
                return TPose{column, row, rotation};
            }
        }
    }
    // A picture of another piece ends here, and judge() leaves its spin at NONE.
    return std::nullopt;
}

// Blanks all but the T cells, so that stack cells beside the piece cannot pass for T neighbours in
// tPoseIn(). The line breaks stay, since they separate the rows. The text is a copy; the caller's
// picture is unchanged.
std::string onlyTCells(std::string picture) {
    for (char& c : picture) {
        if (c != 'T' && c != '\n') {
            c = '.';
        }
    }
    return picture;
}

struct Judged {
    TSpin spin = TSpin::NONE;
    LockOutcome outcome;
};

// The order matters. The spin depends on the cells round the T, so it is judged before clearing
// takes rows away and moves others. Emptiness is read after clearing, when it means a perfect
// clear: "IIII######" loses its one row and leaves nothing.
Judged judge(const LockPicture& c) {
    WellCells well = WellCells::fromPicture(c.picture);
    Judged judged;
    if (const std::optional<TPose> t = tPoseIn(WellCells::fromPicture(onlyTCells(c.picture)))) {
        judged.spin = detectTSpin(well, *t, c.last);
    }
    judged.outcome.spin = judged.spin;
    judged.outcome.rows = well.clearCompleteRows();
    judged.outcome.wellEmpty = well.empty();
    return judged;
}

constexpr LastAction MOVED{false, 0};
constexpr LastAction TURNED{true, 0};
// With this last action the picture of MiniOnTheFloor turns from a mini into a full T-spin, and
// its level 1 points from 200 into 800.
constexpr LastAction TURNED_LAST_KICK{true, 4};

class LockPictureTest : public ::testing::TestWithParam<LockPicture> {};

// Both awards start from an empty ScoreChain, so neither back-to-back nor a combo can add to them.
// In each row of the table the level 3 points are three times those of level 1.
TEST_P(LockPictureTest, SpinRowsWordsAndPoints) {
    const LockPicture& c = GetParam();
    const Judged judged = judge(c);
    EXPECT_EQ(judged.spin, c.spin);
    EXPECT_EQ(judged.outcome.rows, c.rows);

    const LockAward one = scoreLock(judged.outcome, 1, ScoreChain{});
    EXPECT_EQ(one.words, c.words);
    EXPECT_EQ(one.points, c.levelOne);
    EXPECT_EQ(scoreLock(judged.outcome, 3, ScoreChain{}).points, c.levelThree);
}

// A spin needs three filled corners, the cells diagonal to the T's centre; walls and floor count
// as filled. TSpinDoubleUnderAnOverhang has one above and two below, TwoCornersAreNoSpin only the
// two below. With both corners on the nub's side filled it is full, with one a mini. A perfect
// clear adds to the points of the clear itself: 100 + 800 for a single, 300 + 1200 for a double,
// 800 + 2000 for a quadruple.
const LockPicture LOCK_PICTURES[] = {
    {"TSpinDoubleUnderAnOverhang",
     "####......\n"
     "###TTT####\n"
     "####T#####",
     TURNED,
     TSpin::FULL,
     2,
     {"T-SPIN DOUBLE"},
     1200,
     3600},
    {"SameCellsReachedByAMoveAreAPlainDouble",
     "####......\n"
     "###TTT####\n"
     "####T#####",
     MOVED,
     TSpin::NONE,
     2,
     {"DOUBLE"},
     300,
     900},
    {"TSpinWithoutRows",
     "####......\n"
     "###TTT##..\n"
     "####T####.",
     TURNED,
     TSpin::FULL,
     0,
     {"T-SPIN"},
     400,
     1200},
    {"TSpinTripleInATwistedSlot",
     "##........\n"
     "###T######\n"
     "##TT######\n"
     "###T######\n"
     "#.########",
     TURNED,
     TSpin::FULL,
     3,
     {"T-SPIN TRIPLE"},
     1600,
     4800},
    // Both floor cells are corners; only one front corner above is filled.
    {"MiniOnTheFloor",
     "#T........\n"
     "TTT#######",
     TURNED,
     TSpin::MINI,
     1,
     {"T-SPIN MINI SINGLE"},
     200,
     600},
    {"MiniTurnedInWithTheLastKickIsFull",
     "#T........\n"
     "TTT#######",
     TURNED_LAST_KICK,
     TSpin::FULL,
     1,
     {"T-SPIN SINGLE"},
     800,
     2400},
    {"MiniWithoutRows",
     "#T........\n"
     "TTT######.",
     TURNED,
     TSpin::MINI,
     0,
     {"T-SPIN MINI"},
     100,
     300},
    {"MiniDoubleAgainstTheLeftWall",
     "T.........\n"
     "TT########\n"
     "T#########",
     TURNED,
     TSpin::MINI,
     2,
     {"T-SPIN MINI DOUBLE"},
     400,
     1200},
    {"TwoCornersAreNoSpin",
     "..........\n"
     "...TTT....\n"
     "####T####.",
     TURNED,
     TSpin::NONE,
     0,
     {},
     0,
     0},
    {"Single",
     "######IIII\n"
     "#########.",
     MOVED,
     TSpin::NONE,
     1,
     {"SINGLE"},
     100,
     300},
    {"Triple",
     "#.........\n"
     "########L#\n"
     "########L#\n"
     "#######LL#",
     MOVED,
     TSpin::NONE,
     3,
     {"TRIPLE"},
     500,
     1500},
    {"Quadruple",
     "#.........\n"
     "#########I\n"
     "#########I\n"
     "#########I\n"
     "#########I",
     MOVED,
     TSpin::NONE,
     4,
     {"QUADRUPLE"},
     800,
     2400},
    {"PerfectClearSingle", "IIII######", MOVED, TSpin::NONE, 1, {"SINGLE", "PERFECT CLEAR"}, 900, 2700},
    {"PerfectClearDouble",
     "##OO######\n"
     "##OO######",
     MOVED,
     TSpin::NONE,
     2,
     {"DOUBLE", "PERFECT CLEAR"},
     1500,
     4500},
    {"PerfectClearQuadruple",
     "I#########\n"
     "I#########\n"
     "I#########\n"
     "I#########",
     MOVED,
     TSpin::NONE,
     4,
     {"QUADRUPLE", "PERFECT CLEAR"},
     2800,
     8400},
};

// The case names become parts of test names, so they must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Locks, LockPictureTest, ::testing::ValuesIn(LOCK_PICTURES),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// One lock of a game and what it must give.
struct Step {
    LockOutcome lock;
    // The points of this lock alone, not the running total.
    int levelOne;
    int levelTwo;
    Words words;
};

struct Chain {
    const char* name;
    std::vector<Step> steps;
};

// The fields are the rows cleared, the spin and whether the well is left empty.
constexpr LockOutcome NOTHING{0, TSpin::NONE, false};
constexpr LockOutcome SINGLE{1, TSpin::NONE, false};
constexpr LockOutcome QUADRUPLE{4, TSpin::NONE, false};
constexpr LockOutcome QUADRUPLE_EMPTYING{4, TSpin::NONE, true};
constexpr LockOutcome T_SPIN{0, TSpin::FULL, false};
constexpr LockOutcome T_SPIN_SINGLE{1, TSpin::FULL, false};
constexpr LockOutcome T_SPIN_DOUBLE{2, TSpin::FULL, false};
constexpr LockOutcome MINI_SINGLE{1, TSpin::MINI, false};

class ChainTest : public ::testing::TestWithParam<Chain> {};

// Each level gets its own ModernScoring, since a chain or combo left from level 1 would change the
// first awards at level 2. The trace names the level and the lock, counted from 1, in a failure.
TEST_P(ChainTest, EachLockInTurnAtTwoLevels) {
    for (const int level : {1, 2}) {
        ModernScoring scoring;
        int total = 0;
        for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
            const Step& step = GetParam().steps[i];
            SCOPED_TRACE("level " + std::to_string(level) + ", lock " + std::to_string(i + 1));
            const LockAward award = scoring.lock(step.lock, level);
            EXPECT_EQ(award.points, level == 1 ? step.levelOne : step.levelTwo);
            EXPECT_EQ(award.words, step.words);
            total += award.points;
        }
        EXPECT_EQ(scoring.score(), total);
    }
}

// Back-to-back adds half of the clear's own points, and the combo comes on top: the T-spin single
// gives 800 + 400 + 3 x 50 = 1350, the mini single 200 + 100 + 4 x 50 = 500. A lock without rows
// ends the combo but keeps the chain, so the T-spin double after it gives 1200 + 600 and no combo.
// Emptying the well with a back-to-back quadruple adds 3200 instead of 2000.
const Chain CHAINS[] = {
    {"QuadruplesKeepTheChainOverLocksThatClearNothing",
     {{QUADRUPLE, 800, 1600, {"QUADRUPLE"}},
      {NOTHING, 0, 0, {}},
      {QUADRUPLE, 1200, 2400, {"QUADRUPLE", "BACK-TO-BACK"}},
      {T_SPIN, 400, 800, {"T-SPIN"}},
      {QUADRUPLE, 1200, 2400, {"QUADRUPLE", "BACK-TO-BACK"}}}},
    // Combo 1 adds 50, combo 2 adds 100, ...; a single ends the chain, not the combo.
    {"ASingleBreaksTheChainWhileTheComboRunsOn",
     {{QUADRUPLE, 800, 1600, {"QUADRUPLE"}},
      {SINGLE, 150, 300, {"SINGLE", "COMBO 1"}},
      {QUADRUPLE, 900, 1800, {"QUADRUPLE", "COMBO 2"}},
      {T_SPIN_SINGLE, 1350, 2700, {"T-SPIN SINGLE", "BACK-TO-BACK", "COMBO 3"}},
      {MINI_SINGLE, 500, 1000, {"T-SPIN MINI SINGLE", "BACK-TO-BACK", "COMBO 4"}},
      {NOTHING, 0, 0, {}},
      {T_SPIN_DOUBLE, 1800, 3600, {"T-SPIN DOUBLE", "BACK-TO-BACK"}},
      {SINGLE, 150, 300, {"SINGLE", "COMBO 1"}}}},
    {"AnEmptyingQuadrupleAfterAnotherScoresTheBackToBackBonus",
     {{QUADRUPLE, 800, 1600, {"QUADRUPLE"}},
      {QUADRUPLE_EMPTYING,
       1200 + 50 + 3200,
       2 * (1200 + 50 + 3200),
       {"QUADRUPLE", "BACK-TO-BACK", "COMBO 1", "PERFECT CLEAR"}}}},
};

INSTANTIATE_TEST_SUITE_P(Games, ChainTest, ::testing::ValuesIn(CHAINS),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ModernScoringTest, StatisticsOfAGameAndDropPointsThatIgnoreTheLevel) {
    ModernScoring scoring;
    for (const LockOutcome& lock : {QUADRUPLE, SINGLE, T_SPIN, NOTHING, MINI_SINGLE, T_SPIN_DOUBLE,
                                    T_SPIN_SINGLE, QUADRUPLE_EMPTYING}) {
        scoring.lock(lock, 5);
    }
    // T-spins count with or without rows, minis included, which makes 4. The first single breaks
    // the chain and the T-spin without rows does not start a new one, so the mini single is no
    // back-to-back; the three locks after it are. The mini single also starts a new combo at 0,
    // which those three raise to 3.
    ScoringStatistics expected;
    expected.pieces = 8;
    expected.rows = 4 + 1 + 1 + 2 + 1 + 4;
    expected.clearsBySize = {3, 1, 0, 2};
    expected.tSpins = 4;
    expected.miniTSpins = 1;
    expected.longestCombo = 3;
    expected.backToBacks = 3;
    expected.perfectClears = 1;
    EXPECT_EQ(scoring.statistics(), expected);

    // A soft drop gives 1 point a row and a hard drop 2, so 12 rows give 24, although the locks
    // before were scored at level 5.
    const int beforeDrops = scoring.score();
    scoring.softDrop(7);
    scoring.hardDrop(12);
    EXPECT_EQ(scoring.score(), beforeDrops + 7 + 24);
}

// A mini of three rows reads as a full triple, and a spin of four rows as a plain quadruple. Nine
// rows score as four; -1 scores as none and earns no perfect clear although the well is marked
// empty. Level 0 scores as level 1.
TEST(ModernScoringTest, OutcomesNoTPieceCanGiveAreReadAsTheNearestItCan) {
    const ScoreChain fresh;
    EXPECT_EQ(scoreLock({3, TSpin::MINI, false}, 1, fresh).words, Words{"T-SPIN TRIPLE"});
    EXPECT_EQ(scoreLock({4, TSpin::FULL, false}, 1, fresh).words, Words{"QUADRUPLE"});
    EXPECT_EQ(scoreLock({9, TSpin::NONE, false}, 1, fresh).points, 800);
    EXPECT_EQ(scoreLock({-1, TSpin::NONE, true}, 1, fresh).points, 0);
    EXPECT_EQ(scoreLock(SINGLE, 0, fresh).points, 100);
}

TEST(TSpinTest, TheSkyAboveTheWellIsNoCorner) {
    WellCells well;
    well.fill(3, 1);
    well.fill(5, 1);
    // The centre is in the top row with the nub down. Both corners below are filled, but the two
    // above lie over the well and count as empty, unlike those beyond a wall or the floor: two
    // corners, no spin.
    EXPECT_EQ(detectTSpin(well, {4, 0, 2}, TURNED), TSpin::NONE);
    well.fill(3, 0);
    well.fill(3, 2);
    well.fill(5, 2);
    // One row lower, three of the corners (3,0), (5,0), (3,2) and (5,2) are filled, among them
    // both on the nub's side. The cells filled first now stand beside the centre and are no
    // corners.
    EXPECT_EQ(detectTSpin(well, {4, 1, 2}, TURNED), TSpin::FULL);
}

TEST(WellCellsTest, ClearedRowsLetTheRowsAboveDrop) {
    WellCells well = WellCells::fromPicture(
        "#.........\n"
        "##########\n"
        ".#........\n"
        "##########\n"
        "..#.......");
    // The full rows are not next to each other: the row between them drops by one and the top row
    // by two. Pictures rest on the floor, so the shorter picture below shows the same well after
    // the drop.
    EXPECT_EQ(well.clearCompleteRows(), 2);
    EXPECT_EQ(well, WellCells::fromPicture("#.........\n"
                                           ".#........\n"
                                           "..#......."));
    EXPECT_FALSE(well.empty());
    EXPECT_EQ(well.clearCompleteRows(), 0);
}

} // namespace
