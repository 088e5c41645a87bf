#include "Grid.h"
#include "Program.h"
#include "Tetronimo.h"
#include "Tile.h"
#include "window/WindowTest.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/input/InputManager.h>
#include <lumivex/world/WorldManager.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <signal.h>
#include <sys/types.h>

namespace lx::test {
namespace {

// Held keys and the keyboard focus through the real window: keys go down
// and up through the X server, and the focus moves to another client's
// window as a player's click would.
class ControlsWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        startProgramInWindow();
        std::srand(7);
    }

    void TearDown() override {
        if (otherWindowPid > 0) {
            kill(otherWindowPid, SIGTERM);
        }
        WindowTest::TearDown();
    }

    // `action` is "key", "keydown" or "keyup"; the game's window gets the focus first.
    bool keyToGame(const std::string& action, const std::string& key) const {
        return runCommand("xdotool windowfocus --sync " + windowIdText() + " " + action + " " + key);
    }

    // Opens another client's window and gives it the keyboard focus.
    bool focusAnotherWindow() {
        const std::string otherWindowTitle = "tumbra-test-other-" + std::to_string(windowId());
        FILE* started = popen(
            ("xmessage -title " + otherWindowTitle + " elsewhere >/dev/null 2>&1 & echo $!").c_str(), "r");
        if (started == nullptr) {
            return false;
        }
        if (std::fscanf(started, "%d", &otherWindowPid) != 1) {
            otherWindowPid = 0;
        }
        pclose(started);
        return otherWindowPid > 0 &&
               runCommand("sh -c 'xdotool windowfocus --sync $(xdotool search --sync --name " +
                          otherWindowTitle + " | head -n 1)'");
    }

    static Tetronimo* piece() {
        const ObjectList objects = WorldManager::getInstance().copyObjects();
        for (int i = 0; i < objects.getCount(); ++i) {
            if (objects.at(i)->getType() == "Tetronimo") {
                return static_cast<Tetronimo*>(objects.at(i));
            }
        }
        return nullptr;
    }

    // The piece's leftmost column in the well.
    static int leftmostColumn() {
        const Grid* well = nullptr;
        const ObjectList objects = WorldManager::getInstance().copyObjects();
        for (int i = 0; i < objects.getCount(); ++i) {
            if (objects.at(i)->getType() == "Grid") {
                well = static_cast<const Grid*>(objects.at(i));
            }
        }
        int leftmost = GRID_COLUMNS;
        for (const Tile* tile : piece()->getTiles()) {
            leftmost = std::min(leftmost, well->cellOf(tile->getPosition()).column);
        }
        return leftmost;
    }

    pid_t otherWindowPid = 0;
};

TEST_F(ControlsWindowTest, HeldLeftSlidesThePieceToTheWall) {
    ASSERT_TRUE(keyToGame("key", "Return"));
    ASSERT_GE(passesUntil([] { return piece() != nullptr; }), 0);
    ASSERT_GT(leftmostColumn(), 0);
    ASSERT_TRUE(keyToGame("keydown", "Left"));
    EXPECT_GE(passesUntil([] { return leftmostColumn() == 0; }), 0);
    EXPECT_TRUE(InputManager::getInstance().isKeyDown(LEFT_ARROW));
    ASSERT_TRUE(keyToGame("keyup", "Left"));
    EXPECT_GE(passesUntil([] { return !InputManager::getInstance().isKeyDown(LEFT_ARROW); }), 0);
}

// Down held, the focus goes to another window and Down is released there:
// the game pauses, and the soft drop is over when the player resumes.
TEST_F(ControlsWindowTest, FocusLossPausesAndReleasesTheHeldKeys) {
    ASSERT_TRUE(keyToGame("key", "Return"));
    ASSERT_GE(passesUntil([] { return piece() != nullptr; }), 0);
    ASSERT_TRUE(keyToGame("keydown", "Down"));
    ASSERT_GE(passesUntil([] { return piece()->getDropSpeed() == SOFT_DROP_SPEED; }), 0);

    ASSERT_TRUE(focusAnotherWindow());
    ASSERT_TRUE(runCommand("xdotool keyup Down"));
    EXPECT_GE(passesUntil([] { return piece()->isPaused(); }), 0);
    EXPECT_FALSE(InputManager::getInstance().isKeyDown(DOWN_ARROW));

    // Back in the window, the game waits for P.
    ASSERT_TRUE(keyToGame("key", "Shift_L"));
    GameManager::getInstance().runPasses(5);
    EXPECT_TRUE(piece()->isPaused());
    ASSERT_TRUE(keyToGame("key", "p"));
    EXPECT_GE(passesUntil([] { return !piece()->isPaused(); }), 0);
    GameManager::getInstance().runPasses(1);
    EXPECT_EQ(piece()->getDropSpeed(), 1);
}

} // namespace
} // namespace lx::test
