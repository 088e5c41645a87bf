#include "play/Grid.h"
#include "play/Tetronimo.h"
#include "play/Tile.h"
#include "support/Bot.h"
#include "window/WindowTest.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/input/InputManager.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include <signal.h>
#include <sys/types.h>

namespace lx::test {
namespace {

// Held keys and the keyboard focus through the real window: keys go down
// and up through the X server, and the focus moves to another client's
// window as a player's click would.
class ControlsWindowTest : public ProgramWindowTest {
protected:
    void TearDown() override {
        if (otherWindowPid > 0) {
            kill(otherWindowPid, SIGTERM);
        }
        ProgramWindowTest::TearDown();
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

    static Tetronimo* piece() { return GameObjects::find().piece; }

    // The piece's leftmost column in the well.
    static int leftmostColumn() {
        const Grid* well = GameObjects::find().grid;
        int leftmost = GRID_COLUMNS;
        for (const Tile* tile : piece()->getTiles()) {
            leftmost = std::min(leftmost, well->cellOf(tile->getPosition()).column);
        }
        return leftmost;
    }

    pid_t otherWindowPid = 0;
};

TEST_F(ControlsWindowTest, HeldLeftSlidesThePieceToTheWall) {
    ASSERT_TRUE(typeKey("Return"));
    ASSERT_GE(passesUntil([] { return piece() != nullptr; }), 0);
    ASSERT_GT(leftmostColumn(), 0);
    ASSERT_TRUE(typeKey("Left", "keydown"));
    EXPECT_GE(passesUntil([] { return leftmostColumn() == 0; }), 0);
    EXPECT_TRUE(InputManager::getInstance().isKeyDown(LEFT_ARROW));
    ASSERT_TRUE(typeKey("Left", "keyup"));
    EXPECT_GE(passesUntil([] { return !InputManager::getInstance().isKeyDown(LEFT_ARROW); }), 0);
}

// Down held, the focus goes to another window and Down is released there:
// the game pauses, and the soft drop is over when the player resumes.
TEST_F(ControlsWindowTest, FocusLossPausesAndReleasesTheHeldKeys) {
    ASSERT_TRUE(typeKey("Return"));
    ASSERT_GE(passesUntil([] { return piece() != nullptr; }), 0);
    ASSERT_TRUE(typeKey("Down", "keydown"));
    ASSERT_GE(passesUntil([] { return piece()->getDropSpeed() == SOFT_DROP_SPEED; }), 0);

    ASSERT_TRUE(focusAnotherWindow());
    ASSERT_TRUE(runCommand("xdotool keyup Down"));
    EXPECT_GE(passesUntil([] { return piece()->isPaused(); }), 0);
    EXPECT_FALSE(InputManager::getInstance().isKeyDown(DOWN_ARROW));

    // Back in the window, the game waits for P.
    ASSERT_TRUE(typeKey("Shift_L"));
    GameManager::getInstance().runPasses(5);
    EXPECT_TRUE(piece()->isPaused());
    ASSERT_TRUE(typeKey("p"));
    EXPECT_GE(passesUntil([] { return !piece()->isPaused(); }), 0);
    GameManager::getInstance().runPasses(1);
    EXPECT_EQ(piece()->getDropSpeed(), 1);
}

} // namespace
} // namespace lx::test
