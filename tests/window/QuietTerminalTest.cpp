// The real program leaves the terminal to the game: what the libraries
// underneath complain about goes to the log, and with no sound card nothing
// of the audio library is made, so it has nothing to complain about; the
// game says once that it plays silent.
#include "support/EnvironmentOverride.h"
#include "window/ChildProgram.h"
#include "window/WindowTest.h"

#include <lumivex/core/LogManager.h>

#include <gmock/gmock.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace lx::test {
namespace {

namespace fs = std::filesystem;

const std::string TUMBRA = std::string(LX_RUNTIME_DIR) + "/tumbra";

const std::string SILENT = "tumbra: no sound device; playing silent";

std::vector<std::string> linesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class QuietTerminalTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        for (const char* folder : {"sprites", "sounds"}) {
            fs::create_directory_symlink(fs::path(LX_RUNTIME_DIR) / folder, workDir / folder);
        }
    }

    // Runs the program in the test's folder through its menu and a few moves
    // of a game, with music and sounds asked for all along, then stops it.
    void playAWhile(const std::vector<std::string>& overrides) {
        ChildProgram tumbra;
        std::vector<std::string> environment = overrides;
        environment.push_back("XDG_STATE_HOME=" + (workDir / "state").string());
        ASSERT_TRUE(tumbra.start({TUMBRA}, (workDir / "tumbra.out").string(), environment));
        const unsigned long window = waitForTumbraWindow(std::chrono::seconds(10));
        ASSERT_NE(window, 0u) << "no window";
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the title music
        EXPECT_TRUE(runCommand("xdotool windowfocus --sync " + std::to_string(window) +
                               " key Return sleep 0.2 key Left Right Up Up space"));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(tumbra.signal(SIGTERM));
        EXPECT_EQ(tumbra.waitForExit(std::chrono::seconds(10)), 0);
    }
};

// With the null driver (which the test runs name) out of the way, the audio
// library finds the machine's own: on a machine without a sound card, none;
// a driver list naming no real driver gives the same on any machine.
// On a machine with a sound card, the machine's own drivers find it and the
// program prints nothing at all.
TEST_F(QuietTerminalTest, WithoutASoundCardTheProgramSaysOnceThatItPlaysSilentAndNothingElse) {
    const EnvironmentOverride noNullDriver("ALSOFT_DRIVERS", nullptr);
    const EnvironmentOverride usersLevel("ALSOFT_LOGLEVEL", nullptr);
    const struct {
        const char* name;
        std::vector<std::string> overrides;
    } cases[] = {{"the machine's own drivers", {}}, {"no driver at all", {"ALSOFT_DRIVERS=no-such-driver"}}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        fs::remove(workDir / LOG_FILE_NAME);
        playAWhile(each.overrides);
        const std::vector<std::string> printed = linesOf(workDir / "tumbra.out");
        EXPECT_THAT(printed, ::testing::AnyOf(::testing::IsEmpty(), ::testing::ElementsAre(SILENT)));
        EXPECT_EQ(logLinesWith(SILENT).size(), printed.size()) << "the log says the same";
        EXPECT_FALSE(logLinesWith("GameManager::startUp(): Lumivex version A.6").empty())
            << "the run was logged";
    }
    EXPECT_EQ(logLinesWith("ResourceManager::startUp(): No audio device: the game is silent.").size(), 1u);
    EXPECT_EQ(logLinesWith(SILENT).size(), 1u);
}

} // namespace
} // namespace lx::test
