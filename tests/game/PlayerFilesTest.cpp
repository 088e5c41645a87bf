#include "files/PlayerFiles.h"
#include "program/ReplayProgram.h"
#include "support/GameTest.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/testing/EngineReset.h>

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace lx::test {
namespace {

using ::testing::ElementsAre;

class PlayerFilesTest : public GameTest {};

// Nothing may reach the new name before its bytes are on disk, and the
// rename is not done until the folder's entry is: a crash at any moment then
// leaves the old file or the whole new one.
TEST_F(PlayerFilesTest, AWholeFileIsWrittenFlushedRenamedAndItsFolderFlushedInThatOrder) {
    const std::string path = (workDir / "scores.tsv").string();
    std::vector<std::string> steps;
    std::string temporary;
    PlayerFiles::watchFileSteps([&](std::string_view operation, const std::string& file,
                                    const std::string& to) {
        if (temporary.empty()) {
            temporary = file;
        }
        const auto named = [&](const std::string& name) {
            return name == temporary ? std::string("TEMPORARY") : name == path ? std::string("FILE") : name;
        };
        steps.push_back(std::string(operation) + " " + named(file) +
                        (to.empty() ? std::string() : std::string(" ") + named(to)));
    });
    const std::string problem = PlayerFiles::writeWhole(path, "# tumbra scores 1\n");
    PlayerFiles::watchFileSteps({});
    EXPECT_EQ(problem, "");
    EXPECT_THAT(temporary, ::testing::StartsWith(path + ".tmp-"));
    EXPECT_THAT(steps, ElementsAre("write TEMPORARY", "fsync TEMPORARY", "close TEMPORARY",
                                   "rename TEMPORARY FILE", "fsync " + workDir.string()));
    EXPECT_EQ(contentsOf(path), "# tumbra scores 1\n");
}

// Opens the FIFO's other end once `patience` has passed, unless told the
// reading is over: a reader that waited on it then gets an empty file, and
// the test an answer it can judge, instead of hanging.
class FifoRescue {
public:
    FifoRescue(std::string fifoPath, std::chrono::seconds patience)
        : path(std::move(fifoPath)), rescuer([this, patience] {
              const auto until = std::chrono::steady_clock::now() + patience;
              while (!over && std::chrono::steady_clock::now() < until) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
              if (!over) {
                  ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));
              }
          }) {}
    ~FifoRescue() {
        over = true;
        rescuer.join();
    }
    FifoRescue(const FifoRescue&) = delete;
    FifoRescue& operator=(const FifoRescue&) = delete;

private:
    std::string path;
    std::atomic<bool> over{false};
    std::thread rescuer;
};

// A file the player hands the program may be anything; none of these may
// keep it waiting.
TEST_F(PlayerFilesTest, AFifoAFolderOrADeviceIsRefusedAtOnce) {
    const std::string fifo = (workDir / "replay.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const FifoRescue rescue(fifo, std::chrono::seconds(3));
    std::filesystem::create_directory(workDir / "folder.tumbra-replay");
    struct Case {
        std::string path;
        std::string replayProblem;
    };
    const std::vector<Case> cases = {
        {fifo, "it is not a regular file"},
        {(workDir / "folder.tumbra-replay").string(), "it is a folder"},
        {"/dev/zero", "it is not a regular file"},
        {(workDir / "missing").string(), "cannot open it: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const PlayerFiles::ReadResult read = PlayerFiles::readBounded(c.path, 1024);
        EXPECT_NE(read.status, PlayerFiles::ReadResult::Status::READ);
        EXPECT_TRUE(read.bytes.empty());

        // The replay player says so in one line and the command line's status.
        std::FILE* err = std::tmpfile();
        EXPECT_EQ(runReplay(c.path, false, stdout, err), 2);
        std::rewind(err);
        char line[512] = {};
        EXPECT_NE(std::fgets(line, sizeof line, err), nullptr);
        EXPECT_EQ(std::string(line), "tumbra: " + c.path + ": " + c.replayProblem + "\n");
        EXPECT_EQ(std::fgetc(err), EOF) << "one line only";
        std::fclose(err);
    }
}

// A check run in the folder of a game that is playing there leaves that
// game's log as it is.
TEST_F(PlayerFilesTest, CheckingAReplayWritesNoLog) {
    EngineReset::freshHeadlessEngine(recorder);
    writeFile(LOG_FILE_NAME, "another run's log\n");
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(runReplay(LX_SOURCE_DIR "/tests/replays/left-turn-drop-escape.tumbra-replay", true, out, err),
              0);
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(contentsOf(workDir / LOG_FILE_NAME), "another run's log\n");
}

} // namespace
} // namespace lx::test
