#include "play/Grid.h"
#include "play/Tetronimo.h"
#include "support/GameTest.h"

namespace lx::test {
namespace {

class GameSmokeTest : public GameTest {};

// Seed 1 deals an I, then a J: dropped where they appear, the I lies on the
// floor and the J on it, in the table and on the screen alike.
TEST_F(GameSmokeTest, EnterStartsAGameThatSlamsPiecesIntoTheWell) {
    startProgram();
    passes(1);
    tap(ENTER);
    passes(1);
    ASSERT_EQ(countOfType("Tetronimo"), 1);
    ASSERT_EQ(countOfType("Grid"), 1);
    EXPECT_EQ(countOfType("MainMenu"), 0);
    for (int piece = 0; piece < 2; ++piece) {
        tap(UP_ARROW);
        passes(1);
    }
    const Grid* grid = the<Grid>("Grid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(tableText(*grid).substr(22 * (GRID_COLUMNS + 1)),
              "....J.....\n"
              "....JJJ...\n"
              "....IIII..\n");
    EXPECT_EQ(wellOnScreen().substr(22 * (2 * GRID_COLUMNS + 1)),
              ". . . . []. . . . . \n"
              ". . . . [][][]. . . \n"
              ": : : : [][][][]: : \n");
}

} // namespace
} // namespace lx::test
