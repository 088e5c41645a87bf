#include "core/GameManager.h"
#include "display/DisplayManager.h"
#include "window/InputRecorder.h"
#include "window/WindowTest.h"
#include "world/EventStep.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

extern char** environ;

namespace lx::test {
namespace {

using ::testing::ElementsAre;

// The lines every shutdown ends with, in this order (others may come between).
const std::vector<std::string> SHUTDOWN_LINES = {
    "GameManager::shutDown()",
    "ResourceManager::shutDown()",
    "WorldManager::shutDown(): World manager shutting down",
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

// The program under test, started in the test's directory with its output
// kept in a file there.
class Program {
public:
    bool start(const std::string& path, const std::string& outputFile) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<char*> argv{const_cast<char*>(path.c_str()), nullptr};
        std::vector<std::string> environment = childEnvironment();
        std::vector<char*> envp;
        for (std::string& variable : environment) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        const int failed = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return failed == 0;
    }

    // The exit status, or -1 when it did not end in time (it is then killed).
    int waitForExit(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

    ~Program() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    pid_t pid = -1;

private:
    // Ours, but with the leak check off in a sanitizer build: the graphics
    // driver is unloaded before the check runs, and what it held would be
    // reported as leaked with no stack to suppress it by. The tests in this
    // process check for leaks with the driver kept loaded.
    static std::vector<std::string> childEnvironment() {
        std::vector<std::string> variables;
        std::string asanOptions = "ASAN_OPTIONS=detect_leaks=0";
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string text = *variable;
            if (text.rfind("ASAN_OPTIONS=", 0) == 0) {
                asanOptions = text + ":detect_leaks=0";
            } else {
                variables.push_back(text);
            }
        }
        variables.push_back(asanOptions);
        return variables;
    }
};

// The first line a command prints, or "" when it fails.
std::string firstLineOf(const std::string& command) {
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {};
    }
    char buffer[128] = {};
    const bool got = std::fgets(buffer, sizeof buffer, pipe) != nullptr;
    const bool succeeded = pclose(pipe) == 0;
    std::string line = got && succeeded ? buffer : "";
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    return line;
}

class CloseWindowTest : public WindowTest {};

TEST_F(CloseWindowTest, ClosingTheWindowEndsTheLoopAfterThatPass) {
    GameManager& game = GameManager::getInstance();
    ASSERT_EQ(game.startUp(), 0);
    ASSERT_NE(DisplayManager::getInstance().getWindow(), nullptr);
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
    Program tumbra;
    ASSERT_TRUE(tumbra.start(std::string(LX_RUNTIME_DIR) + "/tumbra", (workDir / "tumbra.out").string()));

    std::string id;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (id.empty() && std::chrono::steady_clock::now() < deadline) {
        id = firstLineOf("xdotool search --classname '^tumbra$' 2>/dev/null");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_FALSE(id.empty()) << "the program's window never appeared";
    ASSERT_TRUE(runCommand(closeCommand(std::stoul(id))));
    EXPECT_EQ(tumbra.waitForExit(std::chrono::seconds(10)), 0);

    const std::vector<std::string> lines = logLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(isStampedLine(lines.front(), "[0]: LogManager started")) << lines.front();
    EXPECT_EQ(endsWithInOrder(lines, SHUTDOWN_LINES), "");
}

} // namespace
} // namespace lx::test
