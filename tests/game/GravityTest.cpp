#include "game/PlayTest.h"
#include "rules/GameEvents.h"

#include <lumivex/input/InputManager.h>
#include <lumivex/world/EventFocus.h>
#include <lumivex/world/EventKeyboard.h>

#include <gmock/gmock.h>

#include <algorithm>

namespace lx::test {
namespace {

using ::testing::ElementsAreArray;

constexpr const char* LANDED_LINE =
    "Tetronimo::moveDown(): Tetronimo has landed, waiting one cycle before locking in place.";

// A key sent just before the step with this number.
struct KeyAt {
    int step;
    Key key;
    KeyboardAction action;
};

struct GravityCase {
    const char* name;
    Key levelKey;
    std::vector<KeyAt> keys;
    int steps;
    std::vector<int> fallsOnSteps;
};

class GravityTimingTest : public PlayTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(GravityTimingTest, PieceFallsOnTheStepsOfItsLevelAndDropSpeed) {
    const GravityCase& c = GetParam();
    startGame(c.levelKey);
    ASSERT_FALSE(HasFatalFailure());
    std::vector<int> falls;
    for (int step = 1; step <= c.steps; ++step) {
        for (const KeyAt& k : c.keys) {
            if (k.step == step) {
                InputManager::deliver(EventKeyboard(k.key, k.action));
            }
        }
        const int rowBefore = cellOfSlot().row;
        passes(1);
        if (cellOfSlot().row != rowBefore) {
            falls.push_back(step);
        }
    }
    EXPECT_THAT(falls, ElementsAreArray(c.fallsOnSteps));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, GravityTimingTest,
    ::testing::Values(
        // The counter starts at 0, so the very first fall is one step late.
        GravityCase{"Level1", NUM1, {}, 60, {19, 37, 55}}, GravityCase{"Level5", NUM5, {}, 32, {11, 21, 31}},
        GravityCase{"Level10", NUM0, {}, 5, {1, 2, 3, 4, 5}},
        GravityCase{"Level1DownHeld", NUM1, {{1, DOWN_ARROW, KEY_PRESSED}}, 8, {3, 5, 7}},
        // Down from step 11 to 14: the counter, 10 by then, keeps its value
        // on release and reaches 18 again eight steps later.
        GravityCase{"Level1DownReleasedKeepsTheCount",
                    NUM1,
                    {{11, DOWN_ARROW, KEY_PRESSED}, {15, DOWN_ARROW, KEY_RELEASED}},
                    45,
                    {12, 14, 23, 41}}),
    caseName<GravityCase>);

class GravityTest : public PlayTest {};

// Soft drop follows the key held at each step; a tap between two steps
// changes nothing.
TEST_F(GravityTest, SoftDropFollowsTheKeyHeldAtEachStep) {
    startGame();
    tap(DOWN_ARROW);
    passes(1);
    EXPECT_EQ(piece().getDropSpeed(), 1);
    press(DOWN_ARROW);
    passes(1);
    EXPECT_EQ(piece().getDropSpeed(), 10);
    release(DOWN_ARROW);
    passes(1);
    EXPECT_EQ(piece().getDropSpeed(), 1);
    EXPECT_EQ(linesWith("Tetronimo::kbd(): Fast drop activated"), 1);
    EXPECT_EQ(linesWith("Tetronimo::kbd(): Fast drop deactivated"), 1);
}

// The window never hears of Down released in another window; the engine
// releases it as the focus goes, and the soft drop ends with it.
TEST_F(GravityTest, SoftDropEndsWhenTheFocusGoesWithDownHeld) {
    startGame();
    press(DOWN_ARROW);
    passes(1);
    ASSERT_EQ(piece().getDropSpeed(), 10);
    InputManager::deliver(EventFocus(false));
    InputManager::deliver(EventFocus(true));
    tap(P);
    passes(1);
    EXPECT_FALSE(piece().isPaused());
    EXPECT_EQ(piece().getDropSpeed(), 1);
}

TEST_F(GravityTest, LandedPieceWaitsOneIntervalAndLocksWithoutASecondLandingAfterALedge) {
    startGame(NUM0);
    placeTiles(grid(), 20, {"LLLLLL....", "LLLLLL....", "LLLLLL....", "LLLLLL....", "LLLLLL...."});
    putPiece(O_PIECE, 4, 10);
    passesUntil([] { return piece().isLanded(); });
    EXPECT_EQ(tilesIn(18, 21),
              "....@@....\n"
              "....@@....\n"
              "LLLLLL....\n"
              "LLLLLL....\n");
    EXPECT_EQ(linesWith(LANDED_LINE), 1);

    // Off the ledge within the grace step: it falls on and locks at once
    // when blocked again.
    tap(RIGHT_ARROW);
    tap(RIGHT_ARROW);
    passesUntil([] { return grid().cellType(6, 24) != EMPTY_TILE; });
    EXPECT_EQ(tableText(grid()).substr(20 * 11),
              "LLLLLL....\n"
              "LLLLLL....\n"
              "LLLLLL....\n"
              "LLLLLLOO..\n"
              "LLLLLLOO..\n");
    EXPECT_EQ(linesWith(LANDED_LINE), 1);
    EXPECT_FALSE(piece().isLanded());
}

TEST_F(GravityTest, UpInTheGraceIntervalLocksAtOnceAndTheNextPieceSkipsItsGrace) {
    // Level 5: one row every 10 steps, so the grace lasts 10 steps.
    startGame(NUM5);
    placeTiles(grid(), 20, {"LLLLLLLLL.", "LLLLLLLLL."});
    putPiece(O_PIECE, 4, 17);
    passesUntil([] { return piece().isLanded(); });
    passes(5);
    ASSERT_EQ(grid().cellType(4, 19), EMPTY_TILE);

    tap(UP_ARROW);
    EXPECT_EQ(tableText(grid()).substr(18 * 11, 4 * 11),
              "....OO....\n"
              "....OO....\n"
              "LLLLLLLLL.\n"
              "LLLLLLLLL.\n");
    EXPECT_TRUE(piece().isLanded());

    // The next piece, one row above the stack, locks on its first blocked fall.
    putPiece(T_PIECE, 7, 18);
    passesUntil([] { return grid().cellType(7, 19) != EMPTY_TILE; });
    EXPECT_EQ(tableText(grid()).substr(18 * 11, 2 * 11),
              "....OO.T..\n"
              "....OOTTT.\n");
    EXPECT_EQ(linesWith(LANDED_LINE), 1);
}

TEST_F(GravityTest, SlamThatClearsTwoRowsBringsTheNextPieceTwoRowsLower) {
    startGame();
    placeTiles(grid(), 23, {"IIIII..III", "IIIII..III"});
    putPiece(O_PIECE, 5, 5);
    const int nextPiece = piece().getSequence().at(0);
    tap(UP_ARROW);

    std::string emptyTable;
    for (int row = 0; row < GRID_ROWS; ++row) {
        emptyTable += "..........\n";
    }
    EXPECT_EQ(tableText(grid()), emptyTable);
    EXPECT_EQ(piece().getTiles()[0]->getTileType(), nextPiece);
    EXPECT_EQ(cellOfSlot().row, -3 + 2);
    EXPECT_EQ(piece().getRotation(), 0);
    EXPECT_TRUE(piece().canHoldPiece());
}

// The cleared tiles stay in the world until the end of the world update, and
// the line-down events gather them in the bottom row: the ghost, built inside
// the lock, must not stand on them but on the floor, where the piece itself
// would land.
TEST_F(GravityTest, GhostBuiltAfterAClearStandsOnTheLoweredStack) {
    startGame();
    placeTiles(grid(), 23, {"IIIII..III", "IIIII..III"});
    putPiece(O_PIECE, 5, 5);
    tap(UP_ARROW); // the O fills the gap: both rows clear and the well is empty
    const auto lowestGhostRow = [] {
        int lowest = -10;
        for (const Tile* ghost : piece().getGhostTiles()) {
            lowest = std::max(lowest, ghost != nullptr ? grid().cellOf(ghost->getPosition()).row : -10);
        }
        return lowest;
    };
    EXPECT_EQ(lowestGhostRow(), GRID_ROWS - 1) << tilesIn(20, 24);

    passes(1); // the cleared tiles are gone: the border, the piece and its ghost are left
    EXPECT_EQ(countOfType("Tile"), 2 * 4 + 2 * 25 + GRID_COLUMNS + 2 * PIECE_SLOTS);
    EXPECT_EQ(lowestGhostRow(), GRID_ROWS - 1) << tilesIn(20, 24);
}

TEST_F(GravityTest, TopOutRemovesThePieceAndLeavesNothingThatReacts) {
    startGame();
    placeTiles(grid(), 1, {"IIIIIIIII."});
    tap(LEFT_ARROW); // builds a ghost that the top-out must remove
    tap(UP_ARROW);
    ASSERT_EQ(linesWith("Grid::tetronimoPlaced(): Game Over! Tile reached the top of the grid."), 1);
    EXPECT_TRUE(piece().hasLost());
    const std::string table = tableText(grid());
    const int tilesAfterTopOut = countOfType("Tile");

    // Keys after the top-out, before the world has removed the piece: the
    // discarded tiles are not locked again and no new piece is dealt.
    for (const Key key : {UP_ARROW, SPACE, E, Q, LEFT_ARROW, RIGHT_ARROW, G, DOWN_ARROW}) {
        tap(key);
    }
    send(EventLevel(10));
    EXPECT_EQ(tableText(grid()), table);
    EXPECT_EQ(countOfType("Tile"), tilesAfterTopOut);
    const std::vector<std::string> heard = audioHeard();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "play music 'tumbra_music_gameover' once"), 1);

    passes(1);
    EXPECT_EQ(countOfType("Tetronimo"), 0);
    EXPECT_EQ(ghostTilesInWorld(), 0);
    int activeTiles = 0;
    for (const Object* tile : objectsOfType("Tile")) {
        activeTiles += tile->getSolidness() == INTANGIBLE ? 1 : 0;
    }
    EXPECT_EQ(activeTiles, 0);
    EXPECT_EQ(tableText(grid()), table);
}

} // namespace
} // namespace lx::test
