// The seams the game's tests stand on: a headless engine, counted passes,
// the audio recorder and a fresh engine that resets the game's managers.

#include "play/Tile.h"
#include "play/TileColorManager.h"
#include "program/Program.h"
#include "support/EnvironmentOverride.h"
#include "support/GameTest.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/testing/EngineReset.h>
#include <lumivex/world/EventStep.h>

#include <gmock/gmock.h>

#include <cstdlib>

namespace lx::test {
namespace {

using ::testing::ElementsAre;

// Notes the step count each step event carries, and ends the game at a
// given step.
class StepCounter : public Object {
public:
    explicit StepCounter(int endAt) : endAtStep(endAt) { setType("StepCounter"); }

    // Returns 1 for a step event and 0 for any other. The count is stored before it is compared,
    // so the step that ends the game is in the list too.
    int eventHandler(const Event* event) override {
        if (event->getType() != STEP_EVENT) {
            return 0;
        }
        // The cast relies on the type check above.
        steps.push_back(static_cast<const EventStep*>(event)->getStepCount());
        if (steps.back() == endAtStep) {
            GameManager::getInstance().setGameOver();
        }
        return 1;
    }

    std::vector<int> steps;

protected:
    // Protected, so a test can neither put a counter on the stack nor delete one itself; it has to
    // be made with new.
    ~StepCounter() override = default;

private:
    // Compared with the count the event carries, which begins at 0, so 4 is reached in the fifth
    // pass.
    int endAtStep;
};

class SeamsTest : public GameTest {};

TEST_F(SeamsTest, AudioRecorderHearsEveryPlayAndStopInOrderWithItsLoopFlag) {
    startEngine();
    ResourceManager& resources = ResourceManager::getInstance();
    // Both pointers are used below, so a sound or music that did not load ends the test here.
    ASSERT_NE(resources.getSound("place_2"), nullptr);
    ASSERT_NE(resources.getMusic("tumbra_music_title"), nullptr);
    resources.getMusic("tumbra_music_title")->play();
    resources.getSound("place_2")->play();
    // The calls without an argument show the defaults: music loops, a sound plays once. This call
    // and the last one pass the opposite flag, so both kinds are heard both ways.
    resources.getSound("line_clear_4")->play(true);
    resources.getMusic("tumbra_music_title")->stop();
    resources.getMusic("tumbra_music_gameover")->play(false);
    EXPECT_THAT(audioHeard(),
                ElementsAre("play music 'tumbra_music_title' looping", "play sound 'place_2' once",
                            "play sound 'line_clear_4' looping", "stop music 'tumbra_music_title'",
                            "play music 'tumbra_music_gameover' once"));

    // With no recorder attached a play adds nothing, so the list stays at the five entries above.
    AudioRecorder::attach(nullptr);
    resources.getSound("place_1")->play();
    EXPECT_EQ(audioHeard().size(), 5u);
}

TEST_F(SeamsTest, PassesCountStepsAndStopAfterThePassThatEndedTheGame) {
    startEngine();
    // Each step event carries the count of the passes before it.
    auto* counter = new StepCounter(4);
    EXPECT_EQ(passes(3), 3);
    EXPECT_EQ(GameManager::getInstance().getStepCount(), 3);
    EXPECT_THAT(counter->steps, ElementsAre(0, 1, 2));
    EXPECT_EQ(recorder.framesShown(), 3);

    // Ten passes are asked for and two run, with the counts 3 and 4. The counter ends the game at
    // 4, that pass is still finished and counted, and the step count comes to 3 + 2 = 5.
    EXPECT_EQ(passes(10), 2);
    EXPECT_EQ(GameManager::getInstance().getStepCount(), 5);
    EXPECT_THAT(counter->steps, ElementsAre(0, 1, 2, 3, 4));
    EXPECT_TRUE(GameManager::getInstance().isGameOver());
}

TEST_F(SeamsTest, HeadlessEngineOpensNoWindowWhateverDisplaySays) {
    // DISPLAY names a screen before the engine starts, so the missing window comes from the engine
    // being headless and not from an empty environment.
    const EnvironmentOverride display("DISPLAY", ":0");
    EngineReset::freshHeadlessEngine(recorder);
    startProgram();
    EXPECT_FALSE(DisplayManager::getInstance().hasWindow());
    EXPECT_EQ(passes(2), 2);
    EXPECT_EQ(recorder.framesShown(), 2);
    EXPECT_FALSE(recorder.lastFrame().empty()) << "the menu drew nothing";
}

TEST_F(SeamsTest, FreshEngineResetsTheTileColours) {
    startEngine();
    new Tile({33, 3.5f}, I_PIECE);
    new Tile({33, 4.5f}, WALL_TILE);
    // Makes the zero after the reset mean something: the count has to have risen first.
    ASSERT_EQ(TileColorManager::getInstance().getCount(), 2);
    EngineReset::freshEngine();
    EXPECT_EQ(TileColorManager::getInstance().getCount(), 0);
    EXPECT_FALSE(TileColorManager::getInstance().isStarted());
}

// The colour copies share the loaded sprites' frames, so they must go first,
// as the program's own stop does. A started engine is shut down before the
// game's managers are reset, and that releases the sprites.
TEST_F(SeamsTest, FreshEngineResetsTheTileColoursBeforeTheSpritesGo) {
    startEngine();
    new Tile({33, 3.5f}, I_PIECE);
    ASSERT_EQ(TileColorManager::getInstance().getCount(), 1);

    // Static, so the lambda can write it without a capture. The -1 stays if the reset never runs,
    // and the check below then fails too.
    static int spritesAtReset = -1;
    EngineReset::setGameReset([] {
        // Read before the managers are reset, since the count has to show what is still loaded
        // when the reset begins.
        spritesAtReset = ResourceManager::getInstance().getSpriteCount();
        resetGameManagers();
    });
    EngineReset::freshEngine();
    // The hook is not tied to this test's fixture, so the plain reset is put back for the engines
    // that come after.
    EngineReset::setGameReset(&resetGameManagers);
    EXPECT_EQ(spritesAtReset, 6) << "the sprites went before the colour copies that share their frames";
}

TEST_F(SeamsTest, ProgramStartsAndStopsTheTileColoursAroundTheAssetsAndTheLoop) {
    startProgram();
    EXPECT_TRUE(TileColorManager::getInstance().isStarted());
    passes(1);
    stopTumbra();
    EXPECT_FALSE(TileColorManager::getInstance().isStarted());
    EXPECT_FALSE(GameManager::getInstance().isStarted());

    std::vector<std::string> order;
    for (const std::string& line : logLines()) {
        const std::string message = messageOf(line);
        for (const char* mark : {"Tumbra Lumivex", "TileColor::startUp()", "ResourceManager::loadSprite",
                                 "InfoBox::InfoBox()", "WorldManager::shutDown", "TileColor::shutDown()"}) {
            // Keeps a message that begins with a mark, and folds repeats in a row into one entry.
            // Many sprites loaded one after another give a single entry, but a sprite loaded after
            // the InfoBox would add a second one and break the expected order.
            if (message.rfind(mark, 0) == 0 && (order.empty() || order.back() != mark)) {
                order.emplace_back(mark);
            }
        }
    }
    // The tiles go before the tile colours' sprites they show.
    EXPECT_THAT(order, ElementsAre("Tumbra Lumivex", "TileColor::startUp()", "ResourceManager::loadSprite",
                                   "InfoBox::InfoBox()", "WorldManager::shutDown", "TileColor::shutDown()"));
}

TEST_F(SeamsTest, ProgramThatCannotStartTheEngineLeavesTheTileColoursAlone) {
    // The game manager is already started when the program tries to start it, which is what makes
    // startTumbra fail.
    ASSERT_EQ(GameManager::getInstance().startUp(), 0);
    EXPECT_FALSE(startTumbra());
    EXPECT_EQ(logLinesWith("Error starting game manager!").size(), 1u);
    EXPECT_FALSE(TileColorManager::getInstance().isStarted());
    EXPECT_EQ(countOfType("MainMenu"), 0);
    // Stopping after the failed start must leave the colours alone as well. The bare prefix
    // searched for next matches a start-up message as much as a shut-down one.
    stopTumbra();
    EXPECT_FALSE(logContains("TileColor::"));
}

} // namespace
} // namespace lx::test
