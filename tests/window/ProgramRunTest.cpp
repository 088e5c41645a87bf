// The real program as a user starts it: its command line, the starts that
// cannot play, and the stop signals of a terminal or a desktop's logout.
#include "window/ChildProgram.h"
#include "window/WindowTest.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/display/DisplayManager.h>

#include <gtest/gtest.h>

#include <signal.h>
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

TEST(CommandLineTest, HelpAndVersionAnswerOnStandardOutputAndAnythingElseIsRefused) {
    EXPECT_EQ(firstLineOf(TUMBRA + " --version"), "Tumbra 0.2 (Lumivex A.6)");
    EXPECT_EQ(firstLineOf(TUMBRA + " --help").rfind("Usage: ", 0), 0u);

    const fs::path output = fs::temp_directory_path() / ("lx-cli-" + std::to_string(getpid()));
    const std::string streams = " >" + output.string() + ".out 2>" + output.string() + ".err";
    for (const char* wrong : {"--frobnicate", "level9", "--help --version"}) {
        SCOPED_TRACE(wrong);
        EXPECT_EQ(exitStatusOf(TUMBRA + " " + wrong + streams), 2);
        EXPECT_EQ(contentsOf(output.string() + ".out"), "") << "nothing on standard output";
        const std::string error = contentsOf(output.string() + ".err");
        EXPECT_EQ(error.rfind("tumbra: ", 0), 0u) << error;
        EXPECT_NE(error.find("\nUsage: "), std::string::npos) << error;
    }
    EXPECT_NE(contentsOf(output.string() + ".err").find("unexpected argument '--version' after --help"),
              std::string::npos);
    fs::remove(output.string() + ".out");
    fs::remove(output.string() + ".err");
}

class ProgramRunTest : public WindowTest {
protected:
    // Links the game's sprites and sounds beside the font, as in its own folder.
    void linkGameFiles() const {
        for (const char* folder : {"sprites", "sounds"}) {
            fs::create_directory_symlink(fs::path(LX_RUNTIME_DIR) / folder, workDir / folder);
        }
    }

    // Starts the program in `folder` with its log state under the test's
    // folder; the output (both streams) goes to tumbra.out.
    void start(ChildProgram& tumbra, const fs::path& folder, const std::vector<std::string>& overrides = {},
               const std::string& program = TUMBRA) {
        std::vector<std::string> environment = overrides;
        environment.push_back("XDG_STATE_HOME=" + (workDir / "state").string());
        const fs::path here = fs::current_path();
        fs::current_path(folder);
        ASSERT_TRUE(tumbra.start({program}, (workDir / "tumbra.out").string(), environment));
        fs::current_path(here);
    }

    std::string output() const { return contentsOf(workDir / "tumbra.out"); }

    bool logHas(const std::string& message, std::chrono::seconds timeout) const {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!logLinesWith(message).empty()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
};

TEST_F(ProgramRunTest, StopSignalsEndTheGameWithTheFullShutdownAndStatusZero) {
    linkGameFiles();
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        fs::remove(workDir / LOG_FILE_NAME); // the last run's, read by nobody now
        ChildProgram tumbra;
        start(tumbra, workDir);
        ASSERT_TRUE(logHas("InfoBox::InfoBox(): Creating info box at (15.000000, 17.000000)",
                           std::chrono::seconds(10)))
            << output();
        // Into the loop: a few passes have run.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(tumbra.signal(signalNumber));
        EXPECT_EQ(tumbra.waitForExit(std::chrono::seconds(10)), 0);

        std::vector<std::string> tail;
        for (const std::string& line : logLines()) {
            if (!tail.empty() || messageOf(line).rfind("GameManager::run(): Signal", 0) == 0) {
                tail.push_back(messageOf(line));
            }
        }
        const std::vector<std::string> expected = {
            "GameManager::run(): Signal " + std::to_string(signalNumber) + " received, ending the game loop.",
            "WorldManager::shutDown(): World manager shutting down",
            "WorldManager::shutDown(): Need to clear 6 items.",
            "TileColor::shutDown()",
            "GameManager::shutDown()",
            "ResourceManager::shutDown()",
            "InputManager::shutDown()",
            "DisplayManager::shutDown()",
        };
        EXPECT_EQ(tail, expected);
    }
}

// The desktop entry names the window class, and the title bar and the task
// bar show the title.
TEST_F(ProgramRunTest, TheWindowIsTitledTumbraAndOfTheMenuEntrysClass) {
    linkGameFiles();
    ChildProgram tumbra;
    start(tumbra, workDir);
    const unsigned long window = waitForTumbraWindow(std::chrono::seconds(10));
    ASSERT_NE(window, 0u) << output();
    // Started to the end, so that the stop signal below ends it in order.
    ASSERT_TRUE(
        logHas("InfoBox::InfoBox(): Creating info box at (15.000000, 17.000000)", std::chrono::seconds(10)))
        << output();
    EXPECT_EQ(firstLineOf("xdotool getwindowname " + std::to_string(window)), "Tumbra");
    EXPECT_EQ(firstLineOf("xdotool search --class '^tumbra$'"), std::to_string(window));
    ASSERT_TRUE(tumbra.signal(SIGTERM));
    EXPECT_EQ(tumbra.waitForExit(std::chrono::seconds(10)), 0);
}

// A game under way when the desktop asks the program to stop is kept as if
// left with Escape: its replay is saved and plays back to the same end. (A
// game with points also enters the table from the same end; the headless
// tests show it, as scoring through real keys would take a long game.)
TEST_F(ProgramRunTest, AStopSignalDuringAGameSavesItsReplayWhichVerifies) {
    linkGameFiles();
    ChildProgram tumbra;
    start(tumbra, workDir);
    const unsigned long window = waitForTumbraWindow(std::chrono::seconds(10));
    ASSERT_NE(window, 0UL) << output();
    ASSERT_TRUE(runCommand("xdotool key --window " + std::to_string(window) + " Return"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!logContains("Tetronimo::Tetronimo(): Creating tile 0") &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(logContains("Tetronimo::Tetronimo(): Creating tile 0")) << "no game started";
    // A few passes of the game: the piece falls.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(tumbra.signal(SIGTERM));
    EXPECT_EQ(tumbra.waitForExit(std::chrono::seconds(10)), 0);

    std::vector<fs::path> replays;
    for (const auto& file : fs::recursive_directory_iterator(workDir / "data")) {
        if (file.path().extension() == ".tumbra-replay") {
            replays.push_back(file.path());
        }
    }
    ASSERT_EQ(replays.size(), 1U);
    EXPECT_TRUE(logContains("Recording::save(): Replay saved as '" + replays.front().string() + "'"));
    EXPECT_EQ(exitStatusOf(TUMBRA + " --replay '" + replays.front().string() + "' --verify >/dev/null 2>&1"),
              0);
}

// What the game cannot play without stops it before the loop, with one line
// that names what is missing and where the game looked.
TEST_F(ProgramRunTest, AStartThatCannotPlaySaysWhatIsMissingAndExitsWithOne) {
    const fs::path empty = workDir / "empty";
    const fs::path noTile = workDir / "no-tile";
    fs::create_directories(empty);
    fs::create_directories(noTile / "sprites/tile-spr.txt"); // a folder where the tile sprite should be
    fs::create_symlink(fs::path(LX_RUNTIME_DIR) / FONT_FILE_NAME, noTile / FONT_FILE_NAME);
    // The build's program finds the files beside it from anywhere: a copy
    // moved away from them finds none.
    const fs::path moved = workDir / "moved/tumbra";
    fs::create_directories(moved.parent_path());
    fs::copy_file(TUMBRA, moved);
    const struct {
        const char* name;
        fs::path folder;
        std::vector<std::string> overrides;
        std::string program;
        std::string line;
    } cases[] = {
        {"no display",
         workDir,
         {"DISPLAY="},
         TUMBRA,
         "tumbra: cannot open a window: no display (DISPLAY is not set)\n"},
        {"no font",
         empty,
         {},
         moved.string(),
         "tumbra: the font 'lx-font.ttf' is missing or unreadable; looked in " + empty.string() + ", "},
        {"no tile sprite",
         noTile,
         {},
         TUMBRA,
         "tumbra: the tile sprite 'sprites/tile-spr.txt' is missing or unreadable; looked in " +
             noTile.string() + "\n"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        ChildProgram tumbra;
        start(tumbra, each.folder, each.overrides, each.program);
        EXPECT_EQ(tumbra.waitForExit(std::chrono::seconds(20)), 1);
        EXPECT_NE(output().find(each.line), std::string::npos) << output();
    }
    // Started from a folder that is not the game's, it leaves that folder alone.
    EXPECT_TRUE(fs::is_empty(empty));
    EXPECT_TRUE(fs::exists(workDir / "state/tumbra" / LOG_FILE_NAME));
}

} // namespace
} // namespace lx::test
