#include "window/ChildProgram.h"
#include "window/InputRecorder.h"
#include "window/WindowTest.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/world/EventStep.h>

#include <gmock/gmock.h>

#include <filesystem>
#include <thread>
#include <vector>

namespace lx::test {
namespace {

using ::testing::ElementsAre;

// The lines every shutdown ends with, in this order (others may come between).
const std::vector<std::string> SHUTDOWN_LINES = {
    "GameManager::shutDown()",     "WorldManager::shutDown(): World manager shutting down",
    "ResourceManager::shutDown()", "InputManager::shutDown()",
    "DisplayManager::shutDown()",
};
// Tumbra's: its tiles go before the tile colours' sprites they show.
const std::vector<std::string> PROGRAM_SHUTDOWN_LINES = {
    "WorldManager::shutDown(): World manager shutting down",
    "TileColor::shutDown()",
    "GameManager::shutDown()",
    "ResourceManager::shutDown()",
    "InputManager::shutDown()",
    "DisplayManager::shutDown()",
};

// Empty when `wanted` appear in `lines` in order with the last of them last;
// otherwise says what went wrong.
std::string endsWithInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
    std::size_t next = 0;
    for (const std::string& line : lines) {
        if (next < wanted.size() && messageOf(line) == wanted[next]) {
            ++next;
        }
    }
    if (next < wanted.size()) {
        return "missing or out of order: " + wanted[next];
    }
    if (lines.empty() || messageOf(lines.back()) != wanted.back()) {
        return "the log does not end with: " + wanted.back();
    }
    return {};
}

// On each step: notes whether the game is over; on step `closeAt` asks the
// window to close and types a key behind the close; gives up after `limit`.
class StepWatcher : public Object {
public:
    StepWatcher(int closeAt, int limit, std::string closeCommand, std::string keyCommand)
        : closeStep(closeAt), stepLimit(limit), close(std::move(closeCommand)), key(std::move(keyCommand)) {}

    int eventHandler(const Event* event) override {
        if (event->getType() != STEP_EVENT) {
            return 0;
        }
        const int step = static_cast<const EventStep&>(*event).getStepCount();
        overAtStep.push_back(GameManager::getInstance().isGameOver());
        if (step == closeStep) {
            commandsSent = runCommand(close) && runCommand(key);
        }
        if (step >= stepLimit) {
            GameManager::getInstance().setGameOver();
        }
        return 1;
    }

    int closeStep;
    int stepLimit;
    std::string close;
    std::string key;
    bool commandsSent = false;
    // One entry per step event: was the game-over flag set by then?
    std::vector<bool> overAtStep;
};

class CloseWindowTest : public WindowTest {};

TEST_F(CloseWindowTest, ClosingTheWindowEndsTheLoopAfterThatPass) {
    GameManager& game = GameManager::getInstance();
    ASSERT_EQ(game.startUp(), 0);
    ASSERT_TRUE(DisplayManager::getInstance().hasWindow());
    const std::string id = windowIdText();
    auto* watcher = new StepWatcher(2, 150, closeCommand(windowId()), "xdotool key --window " + id + " a");
    auto* keys = new InputRecorder();

    game.run();

    EXPECT_TRUE(watcher->commandsSent);
    // The pass whose input saw the close ran to its step event, and no pass
    // came after it.
    ASSERT_GE(watcher->overAtStep.size(), 4u);
    EXPECT_LT(watcher->overAtStep.size(), 150u) << "the close never reached the loop";
    EXPECT_TRUE(watcher->overAtStep.back());
    EXPECT_FALSE(watcher->overAtStep[watcher->overAtStep.size() - 2]);
    // The key typed behind the close in the same pass was still delivered.
    EXPECT_THAT(keys->keys, ElementsAre(KeyRecord{A, KEY_PRESSED}, KeyRecord{A, KEY_RELEASED}));

    game.shutDown();
    EXPECT_EQ(endsWithInOrder(logLines(), SHUTDOWN_LINES), "");
}

TEST_F(CloseWindowTest, ProgramExitsCleanlyWhenItsWindowIsClosed) {
    for (const char* runtimeFile : {"sprites", "sounds"}) {
        const std::filesystem::path source = std::filesystem::path(LX_RUNTIME_DIR) / runtimeFile;
        if (std::filesystem::exists(source)) {
            std::filesystem::create_directory_symlink(source, workDir / runtimeFile);
        }
    }
    ChildProgram tumbra;
    ASSERT_TRUE(tumbra.start({std::string(LX_RUNTIME_DIR) + "/tumbra"}, (workDir / "tumbra.out").string()));

    const unsigned long id = waitForTumbraWindow(std::chrono::seconds(10));
    ASSERT_NE(id, 0ul) << "the program's window never appeared";
    ASSERT_TRUE(runCommand(closeCommand(id)));
    EXPECT_EQ(tumbra.waitForExit(std::chrono::seconds(10)), 0);

    const std::vector<std::string> lines = logLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(isStampedLine(lines.front(), "[0]: LogManager started")) << lines.front();
    EXPECT_EQ(endsWithInOrder(lines, PROGRAM_SHUTDOWN_LINES), "");
}

} // namespace
} // namespace lx::test
