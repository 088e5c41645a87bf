#include "play/Grid.h"
#include "play/Tetronimo.h"
#include "play/Tile.h"
#include "support/Bot.h"
#include "window/WindowTest.h"

#include <lumivex/core/GameManager.h>

#include <chrono>
#include <functional>
#include <vector>

namespace lx::test {
namespace {

// The whole program in the real window, played with keys typed through the
// X server, one loop pass at a time.
class PlayWindowTest : public ProgramWindowTest {
protected:
    static Tetronimo* piece() { return GameObjects::find().piece; }
    static Grid* grid() { return GameObjects::find().grid; }
    static GridCell pivot() { return grid()->cellOf(piece()->getTiles()[0]->getPosition()); }

    // Where each tile stands relative to the pivot, in cells.
    static std::vector<GridCell> shape() {
        std::vector<GridCell> cells;
        for (const Tile* tile : piece()->getTiles()) {
            const GridCell cell = grid()->cellOf(tile->getPosition());
            cells.push_back({cell.column - pivot().column, cell.row - pivot().row});
        }
        return cells;
    }

    static int filledCells() {
        int filled = 0;
        for (int row = 0; row < GRID_ROWS; ++row) {
            for (int column = 0; column < GRID_COLUMNS; ++column) {
                filled += grid()->cellType(column, row) != EMPTY_TILE ? 1 : 0;
            }
        }
        return filled;
    }
};

TEST_F(PlayWindowTest, KeysTypedIntoTheWindowPlayThePiece) {
    ASSERT_TRUE(typeKey("Return"));
    // The pass that brought Enter in has already given the piece its first step.
    ASSERT_GE(passesUntil([] { return piece() != nullptr; }), 1);
    const GridCell spawn = pivot();
    EXPECT_EQ(spawn, (GridCell{5, -3}));
    EXPECT_EQ(passesUntil([&] { return pivot().row != spawn.row; }), 18);
    EXPECT_EQ(pivot().row, spawn.row + 1);

    ASSERT_TRUE(typeKey("Left"));
    EXPECT_GE(passesUntil([&] { return pivot().column == spawn.column - 1; }), 0);
    EXPECT_NE(piece()->getGhostTiles()[0], nullptr);
    ASSERT_TRUE(typeKey("Right"));
    EXPECT_GE(passesUntil([&] { return pivot().column == spawn.column; }), 0);

    const std::vector<GridCell> before = shape();
    ASSERT_TRUE(typeKey("e"));
    EXPECT_GE(passesUntil([] { return piece()->getRotation() == 1; }), 0);
    ASSERT_TRUE(typeKey("q"));
    EXPECT_GE(passesUntil([] { return piece()->getRotation() == 0; }), 0);
    EXPECT_EQ(shape(), before);
    EXPECT_EQ(pivot().column, spawn.column);

    const int first = piece()->getTiles()[0]->getTileType();
    const int next = piece()->getSequence().at(0);
    ASSERT_TRUE(typeKey("space"));
    EXPECT_GE(passesUntil([] { return piece()->getHeldType() != 0; }), 0);
    EXPECT_EQ(piece()->getHeldType(), first);
    EXPECT_EQ(piece()->getTiles()[0]->getTileType(), next);

    ASSERT_TRUE(typeKey("Up"));
    EXPECT_GE(passesUntil([] { return filledCells() == 4; }), 0);
    // Slammed to the floor: the lowest locked cells are in the bottom row.
    int bottomRowCells = 0;
    for (int column = 0; column < GRID_COLUMNS; ++column) {
        bottomRowCells += grid()->cellType(column, GRID_ROWS - 1) == next ? 1 : 0;
    }
    EXPECT_GT(bottomRowCells, 0);
}

} // namespace
} // namespace lx::test
