#include "Grid.h"
#include "Tetronimo.h"
#include "support/GameTest.h"

namespace lx::test {
namespace {

class GameSmokeTest : public GameTest {};

TEST_F(GameSmokeTest, EnterStartsAGameThatSlamsPiecesIntoTheWell) {
    startProgram();
    passes(1);
    tap(ENTER);
    passes(1);
    ASSERT_EQ(countOfType("Tetronimo"), 1);
    ASSERT_EQ(countOfType("Grid"), 1);
    tap(UP_ARROW);
    passes(1);
    const Grid* grid = the<Grid>("Grid");
    ASSERT_NE(grid, nullptr);
    int filled = 0;
    for (const char cell : tableText(*grid)) {
        filled += cell != '.' && cell != '\n' ? 1 : 0;
    }
    EXPECT_EQ(filled, 4);
    EXPECT_NE(wellOnScreen().find("[]"), std::string::npos);
}

} // namespace
} // namespace lx::test
