// Bursts of keys typed into the real program faster than one pass of its
// loop: Escape, Enter and a play key at once, from a game in progress, again
// and again. Whatever pass each key falls in, the game that ends must be gone
// before the next one starts (the keys after the Escape wait for the step
// that follows the world's update), no key is lost, and the program must
// quit cleanly.

#include "window/ChildProgram.h"
#include "window/WindowTest.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace lx::test {
namespace {

constexpr const char* GAME_STARTED = "Queue::Queue(): Creating Queue box at (74.000000, 2.000000)";
constexpr const char* GAME_ENDED = "Score::eventHandler(): ESCAPE pressed, ending game.";
constexpr const char* TOP_OUT = "Grid::tetronimoPlaced(): Game Over! Tile reached the top of the grid.";
constexpr int ROUNDS = 8;

// The loop's step count in a log line, "[HH:MM:SS][step]: ...", or -1.
int stepOf(const std::string& line) {
    int step = -1;
    return std::sscanf(line.c_str(), "[%*d:%*d:%*d][%d]", &step) == 1 ? step : -1;
}

class KeyBurstWindowTest : public WindowTest {
protected:
    std::vector<int> stepsOf(const std::string& message) const {
        std::vector<int> steps;
        for (const std::string& line : logLines()) {
            if (messageOf(line) == message) {
                steps.push_back(stepOf(line));
            }
        }
        return steps;
    }

    bool waitForLines(const std::string& message, std::size_t count) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (stepsOf(message).size() >= count) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    bool typeKeys(const std::string& delayMs, const std::string& keys) const {
        std::string command = "xdotool windowfocus --sync ";
        command.append(std::to_string(window)).append(" key --delay ").append(delayMs).append(keys);
        return runCommand(command);
    }

    unsigned long window = 0;
};

TEST_F(KeyBurstWindowTest, EscapeEnterUpBurstsFromAGameLeaveEveryNextGameSound) {
    for (const char* runtimeFile : {"sprites", "sounds"}) {
        std::filesystem::create_directory_symlink(std::filesystem::path(LX_RUNTIME_DIR) / runtimeFile,
                                                  workDir / runtimeFile);
    }
    ChildProgram tumbra;
    ASSERT_TRUE(tumbra.start({std::string(LX_RUNTIME_DIR) + "/tumbra"}, (workDir / "tumbra.out").string()));
    window = waitForTumbraWindow(std::chrono::seconds(20));
    ASSERT_NE(window, 0ul) << "the program's window never appeared";
    ASSERT_TRUE(waitForLines("InfoBox::InfoBox(): Creating info box at (15.000000, 17.000000)", 1));

    for (int round = 1; round <= ROUNDS; ++round) {
        SCOPED_TRACE(round);
        // A game with five pieces dropped where they appear (Enter does
        // nothing if a burst's keys fell into two passes and one has begun).
        ASSERT_TRUE(typeKeys("60", " Return Up Up Up Up Up"));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        ASSERT_TRUE(typeKeys("0", " Escape Return Up"));
        ASSERT_TRUE(waitForLines(GAME_ENDED, static_cast<std::size_t>(round)));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    // Escape on the menu ends the program.
    const std::size_t startsBeforeQuit = stepsOf(GAME_STARTED).size();
    const std::size_t endsBeforeQuit = stepsOf(GAME_ENDED).size();
    // Two quick presses of one key would look like the window system's own
    // repeat, which the window library drops: the second Escape comes later.
    ASSERT_TRUE(typeKeys("200", startsBeforeQuit > endsBeforeQuit ? " Escape Escape" : " Escape"));
    EXPECT_EQ(tumbra.waitForExit(std::chrono::seconds(20)), 0);

    EXPECT_EQ(stepsOf(TOP_OUT).size(), 0u) << "a game ended as it began";
    // Every Escape-Enter burst ends a game and starts the next.
    EXPECT_EQ(stepsOf(GAME_STARTED).size(), static_cast<std::size_t>(ROUNDS) + 1);
    std::vector<std::string> messages;
    for (const std::string& line : logLines()) {
        messages.push_back(messageOf(line));
    }
    // A game started in the pass that ended the one before starts at that
    // pass's step, once the world has removed the ended game: the panels of
    // one game only, ever.
    int panels = 0;
    for (const std::string& message : messages) {
        panels += message == GAME_STARTED ? 1 : 0;
        panels -= message == GAME_ENDED ? 1 : 0;
        EXPECT_LE(panels, 1) << "two games at once";
    }
    auto from = messages.begin();
    for (const char* wanted : {"Score::eventHandler(): ESCAPE pressed, quitting.",
                               "WorldManager::shutDown(): World manager shutting down",
                               "GameManager::shutDown()", "DisplayManager::shutDown()"}) {
        from = std::find(from, messages.end(), wanted);
        ASSERT_NE(from, messages.end()) << "missing or out of order: " << wanted;
    }
}

} // namespace
} // namespace lx::test
