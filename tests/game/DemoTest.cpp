/*
 * Runs the whole program on a headless engine and counts loop passes to see when the main menu
 * starts a demo, which replay it shows and what remains once it ends. The menu holds the Demo,
 * whose player runs a Replay; the fixture reaches it through the one MainMenu in the world and
 * gets null while no demo runs. The expected seeds and scores come from parsing the same replay
 * files. Tests that start the program repeatedly stop it and take a fresh engine between rounds.
 */
#include "files/PlayerFiles.h"
#include "files/ReplayStore.h"
#include "files/Settings.h"
#include "play/Tetronimo.h"
#include "program/Program.h"
#include "program/ProgramFlow.h"
#include "replays/Demo.h"
#include "screens/InfoBox.h"
#include "screens/MainMenu.h"
#include "screens/Score.h"
#include "screens/TitleBanner.h"
#include "support/GameTest.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/input/InputManager.h>
#include <lumivex/input/KeyNames.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/testing/EngineReset.h>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace lx::test {
namespace {

namespace fs = std::filesystem;

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

const fs::path SHIPPED_DEMO = fs::path(LX_SOURCE_DIR) / SHIPPED_DEMO_REPLAY;
const fs::path A_RECORDED_GAME =
    fs::path(LX_SOURCE_DIR) / "tests" / "replays" / "bot-singles-doubles-hold-kick-escape.tumbra-replay";

// Uses EXPECT because GoogleTest's ASSERT macros cannot stand in a function that returns a value.
// After a failed reading the test goes on with an empty Replay.
Replay replayIn(const fs::path& path) {
    ReplayReading reading = parseReplay(contentsOf(path));
    EXPECT_TRUE(reading.replay) << path;
    return reading.replay ? *reading.replay : Replay{};
}

class DemoTest : public GameTest {
protected:
    // The base class goes first, as the link is made inside its workDir.
    void SetUp() override {
        GameTest::SetUp();
        // The game's data as an installed copy has it.
        fs::create_directory_symlink(fs::path(LX_SOURCE_DIR) / "replays", workDir / "replays");
    }

    // Null unless exactly one menu exists, as when a game has taken its place.
    static MainMenu* menu() {
        const std::vector<Object*> menus = objectsOfType("MainMenu");
        return menus.size() == 1 ? static_cast<MainMenu*>(menus.front()) : nullptr;
    }
    static Demo* demo() { return menu() != nullptr ? menu()->getDemo() : nullptr; }

    // Runs the passes of the wait, up to the one that starts the demo.
    static void waitForTheDemo() { passes(MainMenu::passesBeforeDemo()); }

    // A key typed into the window while the demo has the input.
    static void typeDuringTheDemo(Key key) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(demo(), nullptr);
        demo()->windowInput({InputEvent::Kind::KEY_PRESSED, key});
        demo()->windowInput({InputEvent::Kind::KEY_RELEASED, key});
    }

    // Needs a menu in the world, since menu() is used here without a null check.
    bool bannersShown() const {
        return !menu()->getTitleTumbra()->isHidden() && !menu()->getTitleLX()->isHidden();
    }
    std::string bottomLine() const { return shown(0, 31, 84, 1); }

    // Runs passes while `holds` does, for at most a minute of play; answers
    // how many ran.
    static int passesWhile(const std::function<bool()>& holds) {
        // passesUntil stops once its condition turns true, hence the negation. At 30 passes a
        // second a minute is 1800 passes, so the limit leaves 20 over.
        return passesUntil([&holds] { return !holds(); }, 1820);
    }

    static bool nothingSavedInThePlayersFolder() {
        std::error_code error;
        // is_empty answers false for a folder that does not exist, so the second check is what
        // lets a missing folder count as nothing saved.
        return fs::is_empty(PlayerFiles::dataFolder(), error) || !fs::exists(PlayerFiles::dataFolder());
    }
};

TEST_F(DemoTest, ThirtySecondsWithoutAKeyPlayTheShippedGameSilentlyBehindTheMenuCountedNowhere) {
    startProgram();
    passes(MainMenu::passesBeforeDemo() - 1);
    EXPECT_EQ(demo(), nullptr) << "not before thirty seconds";
    passes(1);
    ASSERT_NE(demo(), nullptr);
    const Replay shipped = replayIn(SHIPPED_DEMO);
    // The seed is what tells which replay is being played.
    EXPECT_EQ(demo()->getPlayer().getReplay().seed, shipped.seed);

    passes(300);
    EXPECT_EQ(countOfType("Tetronimo"), 1);
    EXPECT_THAT(bottomLine(), HasSubstr(MainMenu::DEMO_TEXT));
    EXPECT_THAT(shown(0, 20, 84, 12), HasSubstr("Press ENTER to start | Press ESCAPE to exit"))
        << "the menu's lines stay in front";
    EXPECT_FALSE(bannersShown());
    EXPECT_FALSE(the<InfoBox>("InfoBox")->isVisible()) << "nothing crowds the menu's lines";
    EXPECT_THAT(wellOnScreen(), HasSubstr("[]")) << "the stack is in view";

    // The whole game as recorded (it tops out with Up held), its end in view
    // for a while, then the menu again.
    const Score& panel = *the<Score>("Score");
    // 300 passes of the game have run above; the rest and one more bring it past its end. For a
    // game of 1000 passes that would be 701.
    passes(shipped.end.passes - 300 + 1);
    ASSERT_NE(demo(), nullptr);
    EXPECT_EQ(demo()->getPlayer().getOutcome(), ReplayPlayer::Outcome::MATCHED)
        << demo()->getPlayer().getDifference();
    EXPECT_EQ(panel.getScore(), shipped.end.score);
    EXPECT_NEAR(passesWhile([] { return demo() != nullptr; }), Demo::END_IN_VIEW_PASSES, 2);
    EXPECT_TRUE(bannersShown());
    // Gives the world a pass to drop the demo's objects before they are counted.
    passes(1);
    EXPECT_EQ(countOfType("Tile") + countOfType("GameTally"), 0) << "the demo's game is gone";
    EXPECT_FALSE(panel.isActive());
    EXPECT_EQ(panel.getHighScore(), 0);
    EXPECT_FALSE(InputManager::getInstance().isKeyDown(UP_ARROW)) << "the recorded Up is let go";

    EXPECT_THAT(audioHeard(), ElementsAre("play music 'tumbra_music_title' looping"))
        << "no sound, and the title music goes on";
    EXPECT_TRUE(nothingSavedInThePlayersFolder()) << "no score entered, no replay saved";

    // The wait starts again from the demo's end.
    EXPECT_NEAR(passesWhile([] { return demo() == nullptr; }) + 1, MainMenu::passesBeforeDemo(), 1);
}

TEST_F(DemoTest, AKeyOnTheMenuStartsTheWaitAgain) {
    startProgram();
    passes(MainMenu::passesBeforeDemo() - 10);
    // The wait had 10 passes left. A release alone starts it again, so a full wait less one pass
    // must go by without a demo.
    release(LEFT_ARROW);
    passes(MainMenu::passesBeforeDemo() - 1);
    EXPECT_EQ(demo(), nullptr);
    passes(1);
    EXPECT_NE(demo(), nullptr);
}

TEST_F(DemoTest, NoDemoStartsOverTheScoresTable) {
    startProgram();
    tap(H);
    // Twice the wait, so that a demo that was merely late would show as well.
    passes(2 * MainMenu::passesBeforeDemo());
    EXPECT_EQ(demo(), nullptr);
    EXPECT_TRUE(menu()->isShowingScores());
}

// The player's settings rebind keys and change the timings; the demo plays
// with its own and gives them back.
TEST_F(DemoTest, AnyKeyEndsTheDemoAndDoesNothingElseTheMenuIsAsItWas) {
    // ENTER would start a game, ESCAPE quit, M mute, NUM7 pick a level and H open the scores. If
    // the menu saw the key too, one of the checks below would fail.
    for (const Key key : {ENTER, ESCAPE, M, NUM7, H, LEFT_ARROW}) {
        SCOPED_TRACE(keyName(key));
        // Each round gets a new engine, a recorder attached again and emptied, and a settings file
        // written before the program starts, so nothing carries over from the key before.
        EngineReset::freshHeadlessEngine(recorder);
        AudioRecorder::attach(&audio);
        audio.clear();
        writeFile("config/tumbra/settings.conf", "rotate_cw = x\ndas_ms = 100\n");
        startProgram();
        // Picks start level 4. The level checks below rely on it: they show that NUM7, typed
        // during the demo, did not replace it.
        tap(NUM4);
        waitForTheDemo();
        // Into the recorded game, with keys held down.
        passes(150);
        ASSERT_NE(demo(), nullptr);

        typeDuringTheDemo(key);
        passes(1);
        EXPECT_EQ(demo(), nullptr);
        EXPECT_FALSE(GameManager::getInstance().isGameOver());
        passes(1);
        EXPECT_EQ(countOfType("Tetronimo") + countOfType("Grid") + countOfType("Tile"), 0);
        EXPECT_TRUE(bannersShown());
        EXPECT_FALSE(menu()->isShowingScores());
        EXPECT_EQ(menu()->getStartLevel(), 4);
        EXPECT_FALSE(ResourceManager::getInstance().isMuted());
        EXPECT_THAT(audio.audibleMusic(), ElementsAre("tumbra_music_title"));
        EXPECT_EQ(programFlow()->settings().bindings.keyOf(Action::ROTATE_CW), X);
        EXPECT_EQ(programFlow()->settings().dasMs, 100);
        // The demo was cut off in the middle of play, so a recorded press may lack its release. A
        // key left down would act on the menu or the next game.
        for (int held = 0; held < KEY_COUNT; ++held) {
            EXPECT_FALSE(InputManager::getInstance().isKeyDown(static_cast<Key>(held)))
                << "the demo's " << keyName(static_cast<Key>(held)) << " is still down";
        }
        EXPECT_THAT(bottomLine(), Not(HasSubstr(MainMenu::DEMO_TEXT)));

        // The menu works as before: Enter starts the player's own game.
        tap(ENTER);
        passes(1);
        ASSERT_EQ(countOfType("Tetronimo"), 1);
        EXPECT_EQ(the<Score>("Score")->getLevel(), 4);
        EXPECT_TRUE(the<Score>("Score")->isActive());
        stopTumbra();
    }
}

TEST_F(DemoTest, TheBestGameOfTheTableIsShownWhenItsReplayReadsElseTheShippedOne) {
    const Replay best = replayIn(A_RECORDED_GAME);
    const Replay shipped = replayIn(SHIPPED_DEMO);
    const std::string ended = "2026-12-15T22:19:42Z";
    // The time and the score in the file name are those written to the table's row, which is how
    // the row and its replay belong together. A score of 1200 would give the time, a dash, 1200
    // and the extension.
    const std::string replayPath = ReplayStore::defaultFolder() + "/" + ended + "-" +
                                   std::to_string(best.end.score) + ReplayStore::EXTENSION;
    // An ofstream creates no folders, so this has to come before the files are written.
    fs::create_directories(ReplayStore::defaultFolder());
    std::ofstream(PlayerFiles::dataFolder() + "/scores.tsv")
        << "# tumbra scores 1\n"
        << best.end.score << "\t" << best.end.lines << "\t" << best.end.level << "\t1\t" << ended << "\t30\n"
        << "10\t0\t1\t1\t2026-12-16T08:00:00Z\t30\n";

    struct Case {
        const char* name;
        bool writeReplay;
        // Empty text means that the recorded game is copied in; otherwise this is what the file
        // holds.
        std::string text;
        std::uint32_t seedShown;
    };
    // Ends right after the seed, so it does not read as a replay, and the row expects the shipped
    // game's seed instead of 12.
    const std::string broken = "tumbra-replay 1\nseed 12\n";
    for (const Case& c :
         {Case{"its replay", true, "", best.seed}, Case{"no replay of it", false, "", shipped.seed},
          Case{"a broken replay of it", true, broken, shipped.seed}}) {
        SCOPED_TRACE(c.name);
        // Takes away the file of the round before, since copy_file fails when its target exists.
        // In the first round there is none, and remove just answers false.
        fs::remove(replayPath);
        if (c.writeReplay) {
            if (c.text.empty()) {
                fs::copy_file(A_RECORDED_GAME, replayPath);
            } else {
                std::ofstream(replayPath) << c.text;
            }
        }
        EngineReset::freshHeadlessEngine(recorder);
        startProgram();
        waitForTheDemo();
        ASSERT_NE(demo(), nullptr);
        EXPECT_EQ(demo()->getPlayer().getReplay().seed, c.seedShown);
        // Which game plays depends on the row, so the longer one sets the count. The two lengths
        // must differ by less than the menu's wait: after the shorter game the wait starts again,
        // and another demo could be running at the check below.
        passes(std::max(best.end.passes, shipped.end.passes) + Demo::END_IN_VIEW_PASSES + 2);
        EXPECT_EQ(demo(), nullptr);
        EXPECT_EQ(the<Score>("Score")->getHighScore(), best.end.score) << "the table's best, unchanged";
        stopTumbra();
    }
}

TEST_F(DemoTest, WithoutAnyReplayToShowTheMenuStaysAsItIs) {
    // Removes the link made in SetUp and not the folder it points to, as fs::remove does not
    // follow links.
    fs::remove(workDir / "replays");
    startProgram();
    passes(2 * MainMenu::passesBeforeDemo());
    EXPECT_EQ(demo(), nullptr);
    EXPECT_TRUE(bannersShown());
}

TEST_F(DemoTest, TheProgramCanStopDuringADemo) {
    writeFile("config/tumbra/settings.conf", "arr_ms = 0\n");
    startProgram();
    waitForTheDemo();
    passes(100);
    ASSERT_NE(demo(), nullptr);
    // Checked while the demo still plays with its own timings, so the demo cannot have put them
    // into the player's settings.
    EXPECT_EQ(programFlow()->settings().arrMs, 0) << "the player's settings are untouched";
    stopTumbra();
    EXPECT_EQ(programFlow(), nullptr);
}

} // namespace
} // namespace lx::test
