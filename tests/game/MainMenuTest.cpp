/*
 * Works the title menu with keys and checks what follows: the lines drawn, the starting level, the
 * objects in the world, the log and the recorded audio calls. A key acts as soon as it is
 * delivered, while drawing and the removal of old objects need a pass, so some checks come
 * straight after a key and others after passes(1). The banner tests count passes instead and
 * follow each title from its first sprite to its flash sprite.
 */
#include "play/HeldPiece.h"
#include "play/Tetronimo.h"
#include "screens/InfoBox.h"
#include "screens/MainMenu.h"
#include "screens/Score.h"
#include "screens/TitleBanner.h"
#include "support/GameTest.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/input/InputManager.h>
#include <lumivex/resources/Sprite.h>
#include <lumivex/world/EventKeyboard.h>

#include <algorithm>

namespace lx::test {
namespace {

class MainMenuTest : public GameTest {
protected:
    // The menu's three lines: rows 24 to 29 from column 12.
    std::string menuLines() const { return shown(12, 24, 61, 6); }

    // Counts whole descriptions that match exactly, over all the audio calls recorded so far in
    // the test. Music started a second time therefore counts 2, not 1.
    int heard(const std::string& call) const {
        const std::vector<std::string> calls = audioHeard();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

TEST_F(MainMenuTest, LinesShowTheLevelTheDigitChoseAndZeroIsTen) {
    startProgram();
    tap(NUM0);
    passes(1);
    // The level line with a two-digit level is exactly 61 characters, the width compared; the
    // shorter lines are centred over it.
    EXPECT_EQ(menuLines(),
              "         Press ENTER to start | Press ESCAPE to exit         \n"
              "                                                             \n"
              "Press a NUM key to set the starting level | Current level: 10\n"
              "                                                             \n"
              "                     Press O for options                     \n"
              "                        High Score: 0                        \n");
    // The first line has 9 spaces before its text, so column 12 + 9 = 21 holds the P of "Press".
    EXPECT_EQ(FrameRecorder::cellAt(recorder.lastFrame(), 21, 24)->color, GRAY);
}

TEST_F(MainMenuTest, DigitsOfTheMainRowAndTheKeypadChooseTheLevelOnPress) {
    struct Case {
        Key key;
        KeyboardAction action;
        int level; // the starting level afterwards
    };
    // The rows run in order against one menu, so each level is the state left by all rows before
    // it. Releases, NO_KEY and a letter keep the earlier level: after KEYPAD0 gives 10, the
    // release of KEYPAD9 leaves it at 10.
    const std::vector<Case> cases = {
        {NUM3, KEY_PRESSED, 3},      {NUM9, KEY_PRESSED, 9},    {NUM0, KEY_PRESSED, 10},
        {NUM1, KEY_PRESSED, 1},      {NUM5, KEY_RELEASED, 1},   {NO_KEY, KEY_PRESSED, 1},
        {A, KEY_PRESSED, 1},         {KEYPAD4, KEY_PRESSED, 4}, {KEYPAD0, KEY_PRESSED, 10},
        {KEYPAD9, KEY_RELEASED, 10}, {KEYPAD1, KEY_PRESSED, 1}, {NUM7, KEY_PRESSED, 7},
    };
    startProgram();
    const MainMenu* menu = the<MainMenu>("MainMenu");
    ASSERT_NE(menu, nullptr);
    for (const Case& c : cases) {
        InputManager::deliver(EventKeyboard(c.key, c.action));
        EXPECT_EQ(menu->getStartLevel(), c.level) << "key " << c.key << " action " << c.action;
    }
    // The game starts at the level chosen last.
    tap(ENTER);
    EXPECT_EQ(the<Tetronimo>("Tetronimo")->getLevel(), 7);
    EXPECT_EQ(logLinesWith("Tetronimo::eventHandler(): Level changed to 7").size(), 1U);
}

TEST_F(MainMenuTest, EnterStartsTheGameOnPressNotOnRelease) {
    startProgram();
    passes(1);
    // A release without its press must leave the menu standing and the title music started just
    // once.
    release(ENTER);
    passes(1);
    EXPECT_EQ(countOfType("Tetronimo"), 0);
    EXPECT_EQ(heard("play music 'tumbra_music_title' looping"), 1);

    press(ENTER);
    const Object* piece = the<Object>("Tetronimo");
    const Object* grid = the<Object>("Grid");
    ASSERT_NE(piece, nullptr);
    ASSERT_NE(grid, nullptr);
    EXPECT_LT(piece->getId(), grid->getId());
    EXPECT_EQ(logLinesWith("Tetronimo::Tetronimo(): Creating tile 0 at (43.000000, 0.500000)").size(), 1U);
    EXPECT_TRUE(the<Score>("Score")->isActive());
    EXPECT_TRUE(the<InfoBox>("InfoBox")->isVisible());
    const std::vector<std::string> calls = audioHeard();
    // An assertion and not an expectation: with fewer than two calls, size() - 2 would wrap round
    // to a huge index. The two last calls hold the order, the title music stopping before the main
    // music starts.
    ASSERT_GE(calls.size(), 2U);
    EXPECT_EQ(calls[calls.size() - 2], "stop music 'tumbra_music_title'");
    EXPECT_EQ(calls.back(), "play music 'tumbra_music_main' looping");

    // The menu and its banners leave the world with the pass, so they are counted only after it.
    passes(1);
    EXPECT_EQ(countOfType("MainMenu"), 0);
    EXPECT_EQ(countOfType("TitleTumbra"), 0);
    EXPECT_EQ(countOfType("TitleLX"), 0);
}

TEST_F(MainMenuTest, EscapeFromAGameBringsANewMenuAtTheLevelChosenWithTheTitleMusic) {
    startProgram();
    tap(NUM7);
    tap(ENTER);
    passes(1);
    tap(ESCAPE);
    passes(1);
    const MainMenu* menu = the<MainMenu>("MainMenu");
    ASSERT_NE(menu, nullptr);
    // The level chosen for the last game is offered for the next, for the run.
    EXPECT_EQ(menu->getStartLevel(), 7);
    EXPECT_EQ(countOfType("TitleTumbra"), 1);
    EXPECT_EQ(countOfType("TitleLX"), 1);
    // Once at the start of the program and once on the way back from the game.
    EXPECT_EQ(heard("play music 'tumbra_music_title' looping"), 2);
}

// Every key of a pass reaches the menu even after it has started a game.
TEST_F(MainMenuTest, SecondEnterInTheSamePassStartsNoSecondGame) {
    startProgram();
    tap(ENTER);
    tap(ENTER);
    press(ENTER);
    passes(1);
    // A menu that answered the later presses too would double these counts.
    EXPECT_EQ(countOfType("Tetronimo"), 1);
    EXPECT_EQ(countOfType("Grid"), 1);
    EXPECT_EQ(countOfType("Queue"), 1);
    EXPECT_EQ(countOfType("HeldPiece"), 1);
    EXPECT_EQ(heard("play music 'tumbra_music_main' looping"), 1);
}

TEST_F(MainMenuTest, BannersPlayOnceThenSwitchToTheFlashOnce) {
    startProgram();
    const TitleBanner* tumbra = the<TitleBanner>("TitleTumbra");
    const TitleBanner* engineName = the<TitleBanner>("TitleLX");
    ASSERT_NE(tumbra, nullptr);
    ASSERT_NE(engineName, nullptr);
    // One pass of each first sprite: slowdown x frames.
    EXPECT_EQ(tumbra->getCountdown(), 2 * 40);
    EXPECT_EQ(engineName->getCountdown(), 3 * 37);

    // The switch comes one pass before the countdown's starting value: 80 gives pass 79 and 111
    // gives pass 110. Both are checked on the pass before and on the pass itself; 109 - 79 more
    // passes bring the total from 79 to 109.
    passes(78);
    EXPECT_FALSE(tumbra->hasFlashed());
    passes(1);
    EXPECT_TRUE(tumbra->hasFlashed());
    EXPECT_EQ(tumbra->getAnimation().getSprite()->getLabel(), "title-tumbra-flash");
    passes(109 - 79);
    EXPECT_FALSE(engineName->hasFlashed());
    passes(1);
    EXPECT_TRUE(engineName->hasFlashed());
    EXPECT_EQ(engineName->getAnimation().getSprite()->getLabel(), "title-lx-flash");

    // Set once, the flash sprite runs on: its animation is never restarted.
    // Tumbra's flash moves on every pass, the engine name's every fourth.
    passes(12);
    // Since its switch in pass 79 the first banner has had 30 + 1 + 12 = 43 passes at a frame
    // each. The other has had 12 since pass 110, a frame every fourth, so it stands at 3. An
    // animation set anew on a later pass would show a lower index.
    EXPECT_EQ(tumbra->getAnimation().getIndex(), 30 + 1 + 12);
    EXPECT_EQ(engineName->getAnimation().getIndex(), 12 / 4);
}

TEST_F(MainMenuTest, BannerWithoutItsSpriteFlashesOnItsFirstStep) {
    // Only the engine is started, so the title sprites are not loaded. Without frames to wait for,
    // the banner switches on its first step, and further steps must leave it that way.
    ASSERT_EQ(GameManager::getInstance().startUp(), 0);
    const TitleBanner* banner = new TitleTumbra;
    passes(1);
    EXPECT_TRUE(banner->hasFlashed());
    passes(3);
    EXPECT_TRUE(banner->hasFlashed());
}

} // namespace
} // namespace lx::test
