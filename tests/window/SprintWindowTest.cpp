// A SPRINT game through the real program and window: the mode chosen and
// the game played with keys typed through the X server, its clock stopped at
// the fortieth row, the results in the box, and the SPRINT table on the menu
// and on disk.

#include "files/ScoreStore.h"
#include "play/Grid.h"
#include "play/Tetronimo.h"
#include "play/Tile.h"
#include "program/Program.h"
#include "program/ProgramFlow.h"
#include "rules/TileTypes.h"
#include "screens/InfoBox.h"
#include "screens/MainMenu.h"
#include "screens/Score.h"
#include "support/Bot.h"
#include "window/WindowTest.h"

#include <lumivex/world/WorldManager.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lx::test {
namespace {

// Drives the game from inside its own process: keys go in through the window, while the checks
// read the live world objects, found afresh by type name. Each typed key is followed by a wait on
// a condition over passes, because its effect shows only once the loop has run. Between keys the
// fixture writes straight into the grid, so forty rows take ten hard drops instead of a long game.
class SprintWindowTest : public ProgramWindowTest {
protected:
    static Tetronimo* piece() { return GameObjects::find().piece; }
    static Grid* grid() { return GameObjects::find().grid; }
    // Dereferences the lookup, so it may be called only while a Score is in the world.
    static const Score& panel() { return *static_cast<const Score*>(firstOfType("Score")); }
    static Object* firstOfType(const char* type) { return WorldManager::getInstance().firstOfType(type); }

    // Stands an I piece upright where it appears and fills the four bottom
    // rows but for its column, so that the hard drop typed next clears them.
    static void setUpFourRows() {
        Tetronimo* falling = piece();
        falling->respawn(I_PIECE);
        falling->rotate(1);
        // Read after the turn: upright, the four tiles share one column, so tile 0 gives the gap
        // to leave open.
        const int column = grid()->cellOf(falling->getTiles()[0]->getPosition()).column;
        for (int row = GRID_ROWS - 4; row < GRID_ROWS; ++row) {
            for (int other = 0; other < GRID_COLUMNS; ++other) {
                if (other != column) {
                    grid()->addTile(other, row, O_PIECE);
                }
            }
        }
        // The tiles were added under a piece that did not move, so its landing place has to be
        // worked out again.
        falling->refreshGhost();
    }

    // Gives an empty string when the file cannot be opened, so a search in it simply fails.
    std::string scoresFile() const {
        std::ifstream in(workDir / "data/tumbra/scores.tsv");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(SprintWindowTest, ASprintChosenAndPlayedInTheWindowEndsAtFortyRowsWithItsResultsAndTable) {
    ASSERT_TRUE(typeKey("Right"));
    ASSERT_GE(passesUntil([] {
                  const auto* menu = static_cast<const MainMenu*>(firstOfType("MainMenu"));
                  return menu != nullptr && menu->getMode() == GameMode::SPRINT;
              }),
              0);
    ASSERT_TRUE(typeKey("Return"));
    ASSERT_GE(passesUntil([] { return piece() != nullptr; }), 0);
    ASSERT_EQ(piece()->getMode(), GameMode::SPRINT);

    // Ten rounds of four rows make the forty; round 3, for example, waits for 12 lines. Only the
    // first nine wait for another piece, since the tenth ends the game.
    for (int quadruple = 1; quadruple <= 10; ++quadruple) {
        setUpFourRows();
        ASSERT_TRUE(typeKey("Up"));
        ASSERT_GE(passesUntil([&] { return panel().getLines() == 4 * quadruple; }), 0) << quadruple;
        if (quadruple < 10) {
            ASSERT_GE(passesUntil([] { return piece() != nullptr; }), 0);
        }
    }
    const auto* box = static_cast<const InfoBox*>(firstOfType("InfoBox"));
    ASSERT_GE(passesUntil([&] { return box->isGameLost(); }), 0);
    // A copy, because it is compared with the saved entry after Escape has left the game.
    const GameNumbers played = panel().getNumbers();
    EXPECT_GT(played.sprintTime(), 0);
    const std::vector<std::string> results = box->shownLines();
    ASSERT_GE(results.size(), 12U);
    EXPECT_EQ(results[0], "SPRINT COMPLETE!");
    // Ten clears of four rows, none of one, two or three.
    EXPECT_EQ(results[5], "Clears   0/0/0/10");
    // Each round's tiles all lie in the rows it clears, so the well is empty after every drop.
    EXPECT_EQ(results[9], "Perfect clears 10");
    EXPECT_EQ(results[10], "New best!");

    ASSERT_TRUE(typeKey("Escape"));
    ASSERT_GE(passesUntil([] { return firstOfType("MainMenu") != nullptr; }), 0);
    ASSERT_TRUE(typeKey("h"));
    ASSERT_GE(passesUntil([] {
                  const auto* menu = static_cast<const MainMenu*>(firstOfType("MainMenu"));
                  return menu != nullptr && menu->isShowingScores();
              }),
              0);
    const auto* menu = static_cast<const MainMenu*>(firstOfType("MainMenu"));
    EXPECT_EQ(menu->getMode(), GameMode::SPRINT) << "the menu keeps the mode of the last game";
    const std::vector<ScoreEntry> sprints = programFlow()->scoreStore()->entries(GameMode::SPRINT);
    ASSERT_EQ(sprints.size(), 1U);
    EXPECT_EQ(sprints[0].clockPasses, played.sprintTime());
    EXPECT_NE(scoresFile().find("SPRINT\t" + std::to_string(played.score)), std::string::npos)
        << scoresFile();
}

} // namespace
} // namespace lx::test
