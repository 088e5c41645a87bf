/*
 * Checks one sideways tap of a T piece in a running game, into the open and against a wall or a
 * placed tile. Each case lays its stack, puts the piece on a given cell, taps the key and compares
 * three rows of the grid, the sound and the ghost. State from before the tap is kept to show that
 * the ghost's tiles are moved and not replaced.
 */
#include "game/PlayTest.h"

#include <gmock/gmock.h>

namespace lx::test {
namespace {

// The pivots are in row 12, so a T with its nub up fills cells of rows 11 and 12, and row 13 shows
// the cells below it.
constexpr int FIRST_ROW = 11;

struct MoveCase {
    const char* name;
    std::vector<std::string> stack; // placed tiles from FIRST_ROW down
    // The middle cell of the T's bar before the move: column 4 means the bar covers columns 3 to
    // 5.
    GridCell pivot;
    Key key;
    const char* sound;
    std::string after; // rows FIRST_ROW to FIRST_ROW + 2
};

// PlayTest already is a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second ::testing::Test base.
class SidewaysTest : public PlayTest, public ::testing::WithParamInterface<MoveCase> {};

// Moved or not, the piece plays its sound and puts its ghost under it, with
// the ghost's own four tiles: a move makes no object.
TEST_P(SidewaysTest, MovePlaysItsSoundAndMovesTheGhostEvenWhenBlocked) {
    const MoveCase& c = GetParam();
    startGame();
    // A fatal assertion inside startGame() ends only that helper. Without this check the test
    // would go on to use a grid and a piece that may not be there.
    ASSERT_FALSE(HasFatalFailure());
    placeTiles(grid(), FIRST_ROW, c.stack);
    putPiece(T_PIECE, c.pivot.column, c.pivot.row);
    const std::array<Tile*, 4> oldGhost = piece().getGhostTiles();
    // Taken before the tap, so that lines logged while the game was set up do not count against
    // the move.
    const int ghostLinesBefore = linesWith("Making new ghost tile.");

    tap(c.key);
    EXPECT_EQ(tilesIn(FIRST_ROW, FIRST_ROW + 2), c.after);
    EXPECT_THAT(audioHeard(), ::testing::Contains(std::string("play sound '") + c.sound + "' once"));
    EXPECT_FALSE(logContains("not found."));
    EXPECT_EQ(linesWith("Making new ghost tile."), ghostLinesBefore);
    EXPECT_EQ(piece().getGhostTiles(), oldGhost);
    passes(1);
    // After a pass, a tile left behind by the old ghost would make more than 4.
    EXPECT_EQ(ghostTilesInWorld(), 4);
}

// A free move shifts the bar by one column: from pivot 4 to the left it covers 2 to 4. A blocked
// one leaves the picture as it was: at pivot 1 the bar already touches column 0, and at pivot 5 it
// ends in column 6 beside the tile in column 7.
INSTANTIATE_TEST_SUITE_P(Moves, SidewaysTest,
                         ::testing::Values(MoveCase{"LeftIntoTheOpen",
                                                    {},
                                                    {4, 12},
                                                    LEFT_ARROW,
                                                    "nudge_1",
                                                    "...@......\n"
                                                    "..@@@.....\n"
                                                    "..........\n"},
                                           MoveCase{"RightIntoTheOpen",
                                                    {},
                                                    {4, 12},
                                                    RIGHT_ARROW,
                                                    "nudge_2",
                                                    ".....@....\n"
                                                    "....@@@...\n"
                                                    "..........\n"},
                                           MoveCase{"LeftAgainstTheWall",
                                                    {},
                                                    {1, 12},
                                                    LEFT_ARROW,
                                                    "nudge_1",
                                                    ".@........\n"
                                                    "@@@.......\n"
                                                    "..........\n"},
                                           // The probe's box is smaller than a cell: tiles
                                           // diagonally next to the new place do not block.
                                           MoveCase{"LeftBetweenDiagonalNeighbours",
                                                    {"..S.......", "..........", "..S......."},
                                                    {4, 12},
                                                    LEFT_ARROW,
                                                    "nudge_1",
                                                    "..S@......\n"
                                                    "..@@@.....\n"
                                                    "..S.......\n"},
                                           MoveCase{"RightAgainstAPlacedTile",
                                                    {"..........", ".......S.."},
                                                    {5, 12},
                                                    RIGHT_ARROW,
                                                    "nudge_2",
                                                    ".....@....\n"
                                                    "....@@@S..\n"
                                                    "..........\n"}),
                         caseName<MoveCase>);

} // namespace
} // namespace lx::test
