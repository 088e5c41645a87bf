// The options screen through the real program: keys typed into its window
// rebind a turn, Escape writes the settings file beside the player's own
// lines, and the next run turns the piece with the new key.

#include "files/SettingsWriter.h"
#include "window/ChildProgram.h"
#include "window/WindowTest.h"

#include <lumivex/core/LogManager.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>

namespace lx::test {
namespace {

namespace fs = std::filesystem;

const std::string TUMBRA = std::string(LX_RUNTIME_DIR) + "/tumbra";
constexpr const char* MENU_UP = "InfoBox::InfoBox(): Creating info box at (15.000000, 17.000000)";
// Only the start of the log message: logCount matches prefixes, so whatever follows the colon does
// not matter.
constexpr const char* TURNED = "CLOCKWISE ROTATION:";

class OptionsWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        for (const char* folder : {"sprites", "sounds"}) {
            fs::create_directory_symlink(fs::path(LX_RUNTIME_DIR) / folder, workDir / folder);
        }
    }

    // Starts the program in the test's folder and waits for its menu.
    void startTumbra(ChildProgram& tumbra, const std::string& output) {
        // Without this, lines logged by the first run could be counted as the second's, and both
        // the wait for the menu and the counts of turns would be wrong.
        fs::remove(workDir / LOG_FILE_NAME);
        // The null driver lets OpenAL Soft run without a sound device; the last argument is an
        // AddressSanitizer option that turns off its check of library load order.
        ASSERT_TRUE(tumbra.start({TUMBRA}, (workDir / output).string(), {"ALSOFT_DRIVERS=null"},
                                 "verify_asan_link_order=0"));
        window = waitForTumbraWindow(std::chrono::seconds(20));
        ASSERT_NE(window, 0ul) << "the program's window never appeared";
        ASSERT_TRUE(waitFor([&] { return logCount(MENU_UP) == 1; }));
    }

    // Reads the log afresh on every call, so it can be polled while the program is still writing.
    // rfind with position 0 can match only at the very start of the message.
    long logCount(const std::string& prefix) const {
        const std::vector<std::string> lines = logLines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return messageOf(line).rfind(prefix, 0) == 0; });
    }

    // Tests the condition about every 50 ms and gives up with false after 20 seconds.
    static bool waitFor(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    bool typeKeys(const std::string& keys) const {
        return runCommand("xdotool windowfocus --sync " + std::to_string(window) + " key --delay 60 " + keys);
    }

    // Set anew by each startTumbra, so typeKeys reaches the program started last.
    unsigned long window = 0;
};

TEST_F(OptionsWindowTest, ATurnReboundOnScreenIsSavedAndUsedByTheNextRun) {
    const fs::path file = workDir / "config/tumbra/settings.conf";
    // The comments, the blank line and the CRLF endings are there to be kept: the file must later
    // equal this text byte for byte, followed only by what the game adds.
    const std::string planted = "# my keys\r\nhold = c   # the left hand\r\n\r\nspeed = 3\r\n";
    writeFile("config/tumbra/settings.conf", planted);

    ChildProgram first;
    startTumbra(first, "first.out");
    // O, down to Rotate CW, Enter, X; then Escape back to the menu.
    ASSERT_TRUE(typeKeys("o Down Down Down Down Return x Escape"));
    ASSERT_TRUE(waitFor([&] { return contentsOf(file) != planted; })) << "the file was never written";
    EXPECT_EQ(contentsOf(file), planted + std::string(ADDED_BY_GAME) + "\r\nrotate_cw = x\r\n");
    // The Escape before this one only left the options screen; this one, on the menu, ends the
    // program.
    ASSERT_TRUE(typeKeys("Escape"));
    EXPECT_EQ(first.waitForExit(std::chrono::seconds(20)), 0);

    ChildProgram second;
    startTumbra(second, "second.out");
    ASSERT_TRUE(typeKeys("Return e"));
    // That nothing happens cannot be polled for, so E gets a fixed half second to show a turn in
    // the log.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(logCount(TURNED), 0) << "E turns no more";
    ASSERT_TRUE(typeKeys("x"));
    // Exactly one turn in the whole log of this run, so a late one from E would fail here too.
    EXPECT_TRUE(waitFor([&] { return logCount(TURNED) == 1; })) << "X turns the piece";
    // The first Escape ends the game, the second quits from the menu.
    ASSERT_TRUE(typeKeys("Escape Escape"));
    EXPECT_EQ(second.waitForExit(std::chrono::seconds(20)), 0);
}

} // namespace
} // namespace lx::test
