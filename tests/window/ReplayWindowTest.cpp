// A game played in the real program's window is saved as a replay, checked
// without a display, and played again in the window until Escape.
#include "files/ReplayStore.h"
#include "window/ChildProgram.h"
#include "window/WindowTest.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace lx::test {
namespace {

namespace fs = std::filesystem;

const std::string TUMBRA = std::string(LX_RUNTIME_DIR) + "/tumbra";

class ReplayWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        for (const char* folder : {"sprites", "sounds"}) {
            fs::create_directory_symlink(fs::path(LX_RUNTIME_DIR) / folder, workDir / folder);
        }
    }

    // Starts the program in the test's folder (the player's files under it too).
    void start(ChildProgram& tumbra, const std::vector<std::string>& arguments) const {
        const fs::path here = fs::current_path();
        fs::current_path(workDir);
        ASSERT_TRUE(tumbra.start(arguments, (workDir / "tumbra.out").string(),
                                 {"XDG_STATE_HOME=" + (workDir / "state").string()}));
        fs::current_path(here);
    }

    // Keys to the game's window, each with a pause so that most land in
    // passes of their own.
    static void keys(unsigned long window, const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            ASSERT_TRUE(runCommand("xdotool key --window " + std::to_string(window) + " " + name));
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
        }
    }

    std::vector<fs::path> replays() const {
        std::vector<fs::path> found;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(ReplayStore::defaultFolder(), error)) {
            found.push_back(entry.path());
        }
        return found;
    }
};

TEST_F(ReplayWindowTest, AGamePlayedInTheWindowIsCheckedWithoutADisplayAndWatchedAgain) {
    ChildProgram game;
    start(game, {TUMBRA});
    const unsigned long window = waitForTumbraWindow(std::chrono::seconds(10));
    ASSERT_NE(window, 0u) << contentsOf(workDir / "tumbra.out");
    keys(window, {"Return", "Left", "e", "Up", "space", "q", "Right", "Up", "p", "p", "Up", "Up", "Escape"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    keys(window, {"Escape"});
    ASSERT_EQ(game.waitForExit(std::chrono::seconds(10)), 0);
    const std::vector<fs::path> saved = replays();
    ASSERT_EQ(saved.size(), 1u);
    const std::string replay = saved.front().string();

    const std::string out = (workDir / "verify.out").string();
    EXPECT_EQ(exitStatusOf("env -u DISPLAY " + TUMBRA + " --replay '" + replay + "' --verify >" + out), 0);
    const std::string end = contentsOf(out);
    EXPECT_EQ(end.rfind("score ", 0), 0u) << end;
    EXPECT_NE(contentsOf(replay).find("end " + end), std::string::npos)
        << "the end printed is the one recorded";

    // Another end recorded: the check says so.
    std::string changed = contentsOf(replay);
    changed.replace(changed.rfind("passes "), std::string::npos, "passes 99999\n");
    std::ofstream(workDir / "changed.tumbra-replay") << changed;
    EXPECT_EQ(exitStatusOf("env -u DISPLAY " + TUMBRA + " --replay " +
                           (workDir / "changed.tumbra-replay").string() + " --verify >/dev/null 2>&1"),
              1);

    // Watched again in the window, it goes until Escape.
    ChildProgram watch;
    start(watch, {TUMBRA, "--replay", replay});
    const unsigned long replayWindow = waitForTumbraWindow(std::chrono::seconds(10));
    ASSERT_NE(replayWindow, 0u) << contentsOf(workDir / "tumbra.out");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    keys(replayWindow, {"Up", "space"});
    EXPECT_TRUE(watch.signal(0)) << "other keys neither stop the replay nor play into it";
    keys(replayWindow, {"Escape"});
    EXPECT_EQ(watch.waitForExit(std::chrono::seconds(10)), 0);
    EXPECT_EQ(replays().size(), 1u) << "a replay watched is not recorded again";
}

} // namespace
} // namespace lx::test
