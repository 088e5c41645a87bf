/*
 * Checks the ghost, the faded copy of the falling piece that marks where it would land. Keys go in
 * with tap or press, passes run the game, and the results are read from the piece's tile slots,
 * the text picture of the rows, the last drawn frame and the log. The ghost has to follow moves,
 * share the type of a new piece and stay away while switched off, all without making tiles it does
 * not need.
 */
#include "game/PlayTest.h"

#include <algorithm>

namespace lx::test {
namespace {

class GhostTest : public PlayTest {
protected:
    // The colour drawn last pass in a playfield cell (its left character).
    Color drawnColorOf(int column, int row) const {
        // A cell is two characters wide and the well's corner is at (32, 3), so column 5, row 14
        // is read at (42, 17).
        const DrawnCell* cell = FrameRecorder::cellAt(recorder.lastFrame(), 32 + 2 * column, 3 + row);
        return cell != nullptr ? cell->color : COLOR_NONE;
    }
};

TEST_F(GhostTest, FirstPieceShowsItsGhostOnTheFloorAsItEnters) {
    startGame();
    EXPECT_EQ(linesWith("These ghost tiles are at altitude 1!"), 4);
    passes(1);
    EXPECT_EQ(ghostTilesInWorld(), 4);
    // The ghost stands on the floor, in the piece's columns.
    const std::string floorRows = tilesIn(23, 24);
    EXPECT_EQ(std::count(floorRows.begin(), floorRows.end(), '+'), 4) << floorRows;
    for (std::size_t slot = 0; slot < 4; ++slot) {
        const Tile* ghost = piece().getGhostTiles()[slot];
        EXPECT_EQ(ghost->getPosition().x, piece().getTiles()[slot]->getPosition().x);
        const GridCell cell = grid().cellOf(ghost->getPosition());
        EXPECT_EQ(drawnColorOf(cell.column, cell.row), tileColor(ghost->getTileType()));
    }
}

TEST_F(GhostTest, GhostStandsOnTheStackUnderThePieceDrawnFaded) {
    startGame();
    placeTiles(grid(), 16, {"ZZZZZZZZZ.", "ZZZZZZZZZ."});
    putPiece(T_PIECE, 4, 12);
    // The T goes from column 4 to 5 and its ghost with it: three rows below the piece, the ghost's
    // lowest row 15 stands right on the stack's row 16.
    tap(RIGHT_ARROW);
    EXPECT_EQ(tilesIn(11, 17),
              ".....@....\n"
              "....@@@...\n"
              "..........\n"
              ".....+....\n"
              "....+++...\n"
              "ZZZZZZZZZ.\n"
              "ZZZZZZZZZ.\n");
    passes(1);
    EXPECT_EQ(drawnColorOf(5, 14), FADED_PURPLE);
    EXPECT_EQ(drawnColorOf(5, 12), PURPLE);
}

TEST_F(GhostTest, PieceRestingOnTheStackHidesItsGhost) {
    startGame();
    placeTiles(grid(), 16, {"ZZZZZZZZZ."});
    putPiece(T_PIECE, 5, 15);
    tap(LEFT_ARROW);
    for (std::size_t slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(piece().getGhostTiles()[slot]->getPosition(), piece().getTiles()[slot]->getPosition());
        // Piece and ghost share their cells here, so altitude 1 has to leave the ghost behind the
        // piece; the full purple below shows that it does.
        EXPECT_EQ(piece().getGhostTiles()[slot]->getAltitude(), 1);
    }
    passes(1);
    EXPECT_EQ(drawnColorOf(4, 15), PURPLE);
    EXPECT_EQ(drawnColorOf(4, 14), PURPLE);
}

TEST_F(GhostTest, GSwitchesTheGhostOffForEveryActionAndBackOnAtOnce) {
    startGame();
    putPiece(T_PIECE, 4, 12);
    tap(G);
    EXPECT_EQ(linesWith("Tetronimo::kbd(): Toggled ghost piece off"), 1);
    // While the ghost is off its slots hold null, so a reader of getGhostTiles has to check each
    // one.
    for (const Tile* ghost : piece().getGhostTiles()) {
        EXPECT_EQ(ghost, nullptr);
    }
    passes(1);
    EXPECT_EQ(ghostTilesInWorld(), 0);

    const int ghostLines = linesWith("Making new ghost tile.");
    for (const Key key : {LEFT_ARROW, RIGHT_ARROW, E, Q, SPACE, UP_ARROW}) {
        tap(key);
    }
    passes(1);
    EXPECT_EQ(ghostTilesInWorld(), 0);
    EXPECT_EQ(linesWith("Making new ghost tile."), ghostLines);

    tap(G);
    EXPECT_EQ(linesWith("Tetronimo::kbd(): Toggled ghost piece on"), 1);
    EXPECT_EQ(linesWith("Making new ghost tile."), ghostLines + 4);
    for (const Tile* ghost : piece().getGhostTiles()) {
        EXPECT_NE(ghost, nullptr);
    }
}

TEST_F(GhostTest, FallingDoesNotRebuildTheGhost) {
    startGame(NUM0);
    putPiece(T_PIECE, 4, 5);
    const std::array<Tile*, 4> ghost = piece().getGhostTiles();
    press(DOWN_ARROW);
    passes(3);
    // Level 10 falls one row a pass, so three passes take row 5 to row 8.
    EXPECT_EQ(cellOfSlot().row, 8);
    EXPECT_EQ(piece().getGhostTiles(), ghost);
}

} // namespace
} // namespace lx::test

namespace lx::test {
namespace {

// The ghost keeps its four tiles for the whole game: a hold or a lock gives
// them the new piece's faded colour instead of making new ones.
TEST_F(GhostTest, NewPieceRecoloursTheSameFourGhostTiles) {
    startGame();
    tap(LEFT_ARROW);
    const std::array<Tile*, 4> ghost = piece().getGhostTiles();
    const int madeBefore = linesWith("Making new ghost tile.");
    for (const Key key : {SPACE, UP_ARROW, UP_ARROW}) {
        tap(key);
        // This compares pointers, so a tile that was deleted and made again would fail even with
        // the right type.
        EXPECT_EQ(piece().getGhostTiles(), ghost);
        for (const Tile* tile : ghost) {
            EXPECT_EQ(tile->getTileType(), piece().getTiles()[0]->getTileType() + GHOST_OFFSET);
        }
    }
    EXPECT_EQ(linesWith("Making new ghost tile."), madeBefore);
    passes(1);
    EXPECT_EQ(ghostTilesInWorld(), 4);
}

} // namespace
} // namespace lx::test
