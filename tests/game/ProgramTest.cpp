/*
 * Runs the whole game from start to stop inside a test and judges it by what it leaves outside:
 * log messages, the types of the objects in the world, audio requests and text on the screen. The
 * fixture reduces log lines to their messages and looks for expected ones in order, while the
 * tests add exact counts where order alone would not be enough. A start must come before the
 * passes, and the stop after them.
 */
#include "program/Program.h"
#include "support/GameTest.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/world/WorldManager.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lx::test {
namespace {

class ProgramTest : public GameTest {
protected:
    std::vector<std::string> messages() const {
        std::vector<std::string> found;
        for (const std::string& line : logLines()) {
            found.push_back(messageOf(line));
        }
        return found;
    }

    // The first of `expected` that the log lacks, in that order; empty when
    // all are there, other lines between them allowed.
    std::string firstMissingInOrder(const std::vector<std::string>& expected) const {
        const std::vector<std::string> log = messages();
        auto from = log.begin();
        for (const std::string& message : expected) {
            // Each search begins where the last one matched, so a log of A, C, B satisfies {A, B},
            // while {B, A} returns A. The matched line itself is searched again, so a message
            // listed twice running needs only one log line.
            from = std::find(from, log.end(), message);
            if (from == log.end()) {
                return message;
            }
        }
        return {};
    }

    static std::vector<std::string> typesInTheWorld() {
        std::vector<std::string> types;
        const ObjectList objects = WorldManager::getInstance().copyObjects();
        for (int i = 0; i < objects.getCount(); ++i) {
            types.push_back(objects.at(i)->getType());
        }
        return types;
    }
};

TEST_F(ProgramTest, StartLogsInOrderAndMakesTheMenuThenTheScoreThenTheInfoBox) {
    startProgram();
    EXPECT_EQ(
        firstMissingInOrder({
            "LogManager started",
            "InputManager::startUp()",
            "WorldManager::startUp(): World manager started",
            "ResourceManager::startUp()",
            "GameManager::startUp(): Lumivex version A.6",
            "Lumivex Game Engine Version A.6",
            "Tumbra Lumivex",
            "TileColor::startUp()",
            "ResourceManager::loadSound(): Loaded sound 'place_3' from file 'sounds/tumbra_place-3.wav'.",
        }),
        "");
    // The size is asserted first because `log.size() - 2` is unsigned and would wrap round on a
    // shorter log.
    const std::vector<std::string> log = messages();
    ASSERT_GE(log.size(), 2U);
    EXPECT_EQ(log[log.size() - 2], "Score::Score(): Creating score at (5.000000, 2.000000)");
    EXPECT_EQ(log.back(), "InfoBox::InfoBox(): Creating info box at (15.000000, 17.000000)");

    // The whole list is compared in order, so an extra object fails too. These six are the 6 items
    // the world clears in the stop test.
    EXPECT_EQ(typesInTheWorld(), (std::vector<std::string>{"MainMenu", "TitleTumbra", "TitleLX", "Score",
                                                           "InfoBox", "MutedNote"}));
    EXPECT_EQ(audioHeard(), std::vector<std::string>{"play music 'tumbra_music_title' looping"});
    passes(1);
    EXPECT_EQ(shown(36, 29, 13, 1), "High Score: 0\n");
}

// Tiles show the tile colours' sprites: they go first, then the sprites,
// then the engine.
TEST_F(ProgramTest, StopDeletesTheTilesBeforeTheTileColoursAndThenStopsTheEngine) {
    startProgram();
    passes(1);
    stopTumbra();
    EXPECT_EQ(firstMissingInOrder({
                  "InfoBox::InfoBox(): Creating info box at (15.000000, 17.000000)",
                  "WorldManager::shutDown(): Need to clear 6 items.",
                  "TileColor::shutDown()",
                  "GameManager::shutDown()",
                  "ResourceManager::shutDown()",
              }),
              "");
    const std::vector<std::string> log = messages();
    // The ordered search passes over repeated lines, so only a count shows that the world was shut
    // down once.
    EXPECT_EQ(std::count(log.begin(), log.end(), "WorldManager::shutDown(): World manager shutting down"), 1);
}

TEST_F(ProgramTest, AnEngineAlreadyRunningStopsTheStartBeforeTheGame) {
    ASSERT_EQ(GameManager::getInstance().startUp(), 0);
    EXPECT_FALSE(startTumbra());
    EXPECT_EQ(messages().back(), "Error starting game manager!");
    EXPECT_TRUE(typesInTheWorld().empty());
    // Stopping after a refused start must still shut the engine down, once, but must leave the
    // tile colours alone, since they were never started.
    stopTumbra();
    const std::vector<std::string> log = messages();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Tumbra Lumivex"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "TileColor::startUp()"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "TileColor::shutDown()"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "GameManager::shutDown()"), 1);
}

} // namespace
} // namespace lx::test
