/*
 * Checks the log manager by what reaches the log file and what goes to standard error instead.
 * Tests start the log in their working directory or a state folder, write lines, and read the file
 * back, often with the time stamps taken off. LogManager is a single shared instance, so a test
 * with several cases shuts it down before each new start. Failures are provoked with real
 * obstacles, such as links, a FIFO, a locked folder and a full file system.
 */
#include "support/EngineTest.h"
#include "support/EnvironmentOverride.h"

#include "core/LogFileHooks.h"

#include <lumivex/core/DataPaths.h>
#include <lumivex/core/GameManager.h>
#include <lumivex/core/LogManager.h>

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace lx::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace fs = std::filesystem;

// Keeps an override of XDG_STATE_HOME alive for the rest of a test, since the log is started only
// after the helper that sets it has returned.
class LogManagerTest : public EngineTest {
protected:
    // The log goes to <folder>/tumbra/ as for an installed game (its files
    // are not in the working directory).
    void useStateFolder(const fs::path& folder) {
        // emplace() destroys an earlier override before it makes the new one, so the two never
        // overlap and a loop can call this for each case.
        stateHome.emplace("XDG_STATE_HOME", folder.c_str());
        DataPaths::declareGame("tumbra", "sprites/tile-spr.txt", "");
        DataPaths::choose();
    }
    void TearDown() override {
        // Ended here and not in the destructor, so that the base class tears down without the
        // override.
        stateHome.reset();
        EngineTest::TearDown();
    }

private:
    std::optional<EnvironmentOverride> stateHome;
};

TEST_F(LogManagerTest, FirstLineHasTimeStampAndNoStepPrefixBeforeTheGameStarts) {
    startLog();
    const auto lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(isStampedLine(lines[0], ": LogManager started")) << lines[0];
}

// The log is started from within GameManager::startUp(), and even its very first line already
// carries the count, [0].
TEST_F(LogManagerTest, LinesCarryTheStepCountWhileTheGameManagerIsStarted) {
    GameManager::getInstance().startUp();
    LogManager::getInstance().writeLog("hello %d %s", 7, "x");
    const auto lines = logLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(isStampedLine(lines[0], "[0]: LogManager started")) << lines[0];
    EXPECT_TRUE(isStampedLine(lines.back(), "[0]: hello 7 x")) << lines.back();
}

TEST_F(LogManagerTest, LevelsAboveTwoAreDroppedAndOthersKept) {
    startLog();
    const LogManager& log = LogManager::getInstance();
    log.writeLog(1, "level one");
    log.writeLog(2, "level two");
    // Level 3 is above the limit of 2 that holds when none has been set. The call without a level
    // has nothing to compare and is kept.
    log.writeLog(3, "level three");
    log.writeLog("plain");
    EXPECT_THAT(logMessages(), ElementsAre("LogManager started", "level one", "level two", "plain"));
}

TEST_F(LogManagerTest, ASetLevelDecidesWhichLevelledLinesAreKept) {
    startLog();
    LogManager& log = LogManager::getInstance();
    // The level changes while the log is open and applies from the next line on. A line is kept
    // when its own level is at most the one set: under 1, level 1 stays and level 3 goes. At 0
    // only the lines without a level are left.
    for (const int level : {0, 1, 3}) {
        log.setLogLevel(level);
        log.writeLog(1, "level one under %d", level);
        log.writeLog(3, "level three under %d", level);
        log.writeLog("plain under %d", level);
    }
    EXPECT_THAT(logMessages(),
                ElementsAre("LogManager started", "plain under 0", "level one under 1", "plain under 1",
                            "level one under 3", "level three under 3", "plain under 3"));
}

TEST_F(LogManagerTest, ConversionsUsedByTheEngineFormatAsPrintfDoes) {
    startLog();
    LogManager::getInstance().writeLog("%d|%i|% d|%s|%f|%.1f|%lld|%c|%02d", 1, 2, 3, "s", 1.5, 2.25,
                                       12345678901LL, 'c', 7);
    // 2.25 lies exactly between 2.2 and 2.3 and goes to the even digit, so rounding halves up
    // would fail here. The long number does not fit in 32 bits, which would show if it were read
    // as an int.
    EXPECT_EQ(messageOf(logLines().back()), "1|2| 3|s|1.500000|2.2|12345678901|c|07");
}

// The refused start must leave the open file as it was: "before" shows that nothing was truncated,
// "after" that lines still reach the same file.
TEST_F(LogManagerTest, SecondStartUpNeitherTruncatesNorReopens) {
    startLog();
    LogManager& log = LogManager::getInstance();
    log.writeLog("before");
    EXPECT_EQ(log.startUp(), -1);
    log.writeLog("after");
    std::vector<std::string> messages;
    for (const auto& line : logLines()) {
        messages.push_back(messageOf(line));
    }
    EXPECT_THAT(messages, ElementsAre("LogManager started", "before", "after"));
}

TEST_F(LogManagerTest, StartUpTruncatesAnEarlierLog) {
    writeFile(LOG_FILE_NAME, "old run\nold run\n");
    startLog();
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(messageOf(logLines()[0]), "LogManager started");
}

// The log is never started here, so the complaint names no path and no cause. The second line is
// dropped for its level and adds nothing to the output.
TEST_F(LogManagerTest, WritingWithoutAFileComplainsOnStandardError) {
    ::testing::internal::CaptureStderr();
    LogManager::getInstance().writeLog("lost");
    LogManager::getInstance().writeLog(3, "dropped before anything");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Log file not open!\n");
}

// An answer of -1 does not mean the manager is stopped. It counts as started without a file, so
// isFileOpen() tells the two apart, and a new attempt needs shutDown() first.
TEST_F(LogManagerTest, UnopenableFileFailsButLeavesTheManagerStarted) {
    std::filesystem::create_directory(workDir / LOG_FILE_NAME); // a directory cannot be opened as a file
    LogManager& log = LogManager::getInstance();
    EXPECT_EQ(log.startUp(), -1);
    EXPECT_TRUE(log.isStarted());
    EXPECT_FALSE(log.isFileOpen());
}

// Whatever was planted under the log's name is removed, never written
// through, truncated or waited on: the log is always a new file of its own.
TEST_F(LogManagerTest, ThingsPlantedUnderTheLogsNameAreReplacedUntouched) {
    const fs::path log = workDir / LOG_FILE_NAME;
    const fs::path precious = workDir / writeFile("precious.txt", "keep me\n");
    const struct {
        const char* name;
        std::function<void()> plant;
    } cases[] = {
        {"a symbolic link", [&] { fs::create_symlink(precious, log); }},
        {"a hard link", [&] { fs::create_hard_link(precious, log); }},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(log.c_str(), 0644), 0); }},
        {"a dangling link", [&] { fs::create_symlink(workDir / "nowhere" / "x", log); }},
    };
    LogManager& manager = LogManager::getInstance();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Without this, startUp() would answer -1 from the second case on and keep the file of the
        // case before.
        manager.shutDown();
        // Removes the name only: a link goes, the file it leads to stays. Each plant needs the
        // name to be free.
        fs::remove(log);
        each.plant();
        // Had the log opened the FIFO for writing, with this reader it would
        // not block, and the reader would see the lines.
        const int reader =
            fs::is_fifo(fs::symlink_status(log)) ? open(log.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(manager.startUp(), 0);
        manager.writeLog("line");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        if (reader >= 0) {
            char ignored[64];
            // 0 means that no writer has the FIFO open, -1 that one has but has sent nothing. Only
            // a positive count would mean that log lines went into it.
            EXPECT_LE(read(reader, ignored, sizeof ignored), 0);
            close(reader);
        }
        // symlink_status() does not follow links, so a link left in place would show here even if
        // it led to a regular file.
        EXPECT_EQ(fs::symlink_status(log).type(), fs::file_type::regular);
        // The hard link case begins with a count of 2, shared with the precious file; 1 shows that
        // the log no longer shares it.
        EXPECT_EQ(fs::hard_link_count(log), 1u);
        EXPECT_EQ((fs::status(log).permissions() & fs::perms::owner_write), fs::perms::owner_write);
        EXPECT_THAT(logMessages(), ElementsAre("LogManager started", "line"));
        EXPECT_EQ(contentsOf(precious), "keep me\n");
    }
}

// What another program plants where the old log was, at the worst moment:
// after the removal, before the new file is made.
struct Planting {
    fs::path target;
    // Links still to be planted; plantLink() takes one off each time and does nothing at 0.
    int times = 0;
};
// Global because plantLink() is given only a path. The test fills it in before each start.
Planting planting;

// create_symlink() throws when the name is taken, so this relies on being called just after the
// old log has been removed.
void plantLink(const std::string& path) {
    if (planting.times > 0) {
        --planting.times;
        fs::create_symlink(planting.target, path);
    }
}

TEST_F(LogManagerTest, ALinkPlantedBetweenTheRemovalAndTheCreationIsNeverFollowed) {
    const fs::path log = workDir / LOG_FILE_NAME;
    const fs::path precious = workDir / writeFile("precious.txt", "keep me\n");
    const fs::path absent = workDir / "absent.txt";
    // A single link spoils one try, and the start succeeds on a later one once the link has been
    // removed. With 100 links there is a new one at each try, and the start has to give up with -1
    // before the links run out.
    const struct {
        const char* name;
        fs::path target;
        int times;
        bool opened;
    } cases[] = {
        {"once, to a file", precious, 1, true},
        {"once, to no file yet", absent, 1, true},
        {"at every try, to a file", precious, 100, false},
        {"at every try, to no file yet", absent, 100, false},
    };
    LogManager& manager = LogManager::getInstance();
    detail::setBeforeLogCreated(plantLink);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        manager.shutDown();
        writeFile(LOG_FILE_NAME, "the old log\n");
        planting = {each.target, each.times};
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(manager.startUp(), each.opened ? 0 : -1);
        manager.writeLog("line");
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(contentsOf(precious), "keep me\n");
        // Opening a dangling link in order to create a file would make the file it points to, so
        // absent.txt would appear if the link were followed.
        EXPECT_FALSE(fs::exists(absent));
        if (each.opened) {
            EXPECT_EQ(fs::symlink_status(log).type(), fs::file_type::regular);
            EXPECT_THAT(logMessages(), ElementsAre("LogManager started", "line"));
        } else {
            // "File exists" is the system's answer when a file must be newly created and its name
            // is taken, even by a dangling link.
            EXPECT_EQ(said, "Log file not open! Cannot write '" + LogManager::getInstance().getPath() +
                                "': File exists\n");
        }
        // A failed start can leave the last planted link here. The next round writes an old log
        // under this name, and that write could go through the link into its target.
        fs::remove(log);
    }
    // The last case still has links left to plant, so a hook left in place would spoil the log of
    // later tests.
    detail::setBeforeLogCreated(nullptr);
}

// The complaint names the real cause, once, however many lines follow.
TEST_F(LogManagerTest, ALogThatCannotBeMadeSaysWhyOnceOnStandardError) {
    // An ordinary file where a folder is needed: tumbra cannot be made below it, so the failure
    // comes before the log itself is tried.
    writeFile("a-file", "");
    const struct {
        const char* name;
        const char* stateHome;
        std::string complaint;
    } cases[] = {
        {"not a folder", "a-file",
         "Log file not open! Cannot write '" + (workDir / "a-file/tumbra" / LOG_FILE_NAME).string() +
             "': Not a directory\n"},
        {"a folder in the log's place", "state",
         "Log file not open! Cannot write '" + (workDir / "state/tumbra" / LOG_FILE_NAME).string() +
             "': Is a directory\n"},
    };
    // Here the folders above are in order and only the log's own name is taken, by a folder.
    fs::create_directories(workDir / "state/tumbra" / LOG_FILE_NAME);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        useStateFolder(workDir / each.stateHome);
        LogManager& log = LogManager::getInstance();
        log.shutDown();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(log.startUp(), -1);
        log.writeLog("lost");
        log.writeLog("lost too");
        // The comparison is exact, so the second lost line must add nothing. The second case
        // complains again: once holds for each start, not for the whole process.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), each.complaint);
    }
}

// A state folder that cannot be made for want of permission says so (not
// that some file is missing). Run as another user when root, whom no
// permission stops, in a child process.
TEST_F(LogManagerTest, AStateFolderWithoutPermissionSaysPermissionDenied) {
    // The child may run as another user, who still has to get through this folder to reach the
    // locked one.
    fs::permissions(workDir, fs::perms::all);
    fs::create_directories(workDir / "locked");
    // Nobody may write in it: not its owner, nor (when the test runs as
    // root) the user the child becomes.
    fs::permissions(workDir / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                            fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
    useStateFolder(workDir / "locked");
    // A regular expression for all that the child writes to standard error. The anchors at both
    // ends make a second complaint fail the test.
    const std::string expected = "^Log file not open! Cannot write '" +
                                 (workDir / "locked/tumbra" / LOG_FILE_NAME).string() +
                                 "': Permission denied\n$";
    // The group is changed before the user, because after giving up root the child could no longer
    // change its group. Only the child gives up root; the test process stays as it is.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
                // Tells a failed change of user from a wrong answer of startUp(), which exits with
                // 1.
                std::_Exit(2);
            }
            const int answer = LogManager::getInstance().startUp();
            LogManager::getInstance().writeLog("lost");
            std::_Exit(answer == -1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), expected);
}

// A full disk: the lines that cannot be written are said once and counted,
// and the log marks the gap once there is room again. Needs a small file
// system of its own, which only root may mount.
TEST_F(LogManagerTest, LinesLostToAFullDiskAreMarkedOnceWritingWorksAgain) {
    const fs::path small = workDir / "small";
    fs::create_directories(small);
    if (mount("lx-test", small.c_str(), "tmpfs", 0, "size=16k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    }
    // Gone whatever happens below, even while something in it is open.
    const struct Unmount {
        fs::path at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{small};
    // The log's name is relative, so moving here puts the log on the small file system.
    fs::current_path(small);
    {
        // Fill it up.
        std::ofstream filler(small / "filler", std::ios::binary);
        const std::string block(1024, 'x');
        // Offers 64 KiB to a file system of 16 KiB, so the space runs out before the count does.
        // The flush sends each block on at once, and the first failed write ends the loop.
        for (int i = 0; i < 64 && filler; ++i) {
            filler << block << std::flush;
        }
    }
    LogManager& log = LogManager::getInstance();
    ::testing::internal::CaptureStderr();
    log.startUp(); // made, but its first line finds no room
    log.writeLog("lost one");
    log.writeLog("lost two");
    const std::string complaint = ::testing::internal::GetCapturedStderr();
    // Room appears while the log is still open; the next line has to notice it without a new
    // start.
    fs::remove(small / "filler");
    log.writeLog("after");
    log.shutDown();
    std::vector<std::string> messages;
    {
        std::ifstream in(small / LOG_FILE_NAME);
        for (std::string line; std::getline(in, line);) {
            messages.push_back(messageOf(line));
        }
    }
    // Back out before the file system is unmounted, so that the tear-down does not run in a folder
    // that is gone.
    fs::current_path(workDir);

    EXPECT_EQ(complaint, "Log file write failed! Cannot write 'lumivex.log': No space left on device\n");
    // The three are the log's own first line and the two lost ones. The mark stands where they
    // would have been, ahead of the line that found room again.
    EXPECT_THAT(messages, ElementsAre("LogManager::writeLog(): 3 lines lost here", "after"));
}

TEST_F(LogManagerTest, ShutDownClosesAndLaterMessagesGoToStandardError) {
    startLog();
    LogManager::getInstance().shutDown();
    ::testing::internal::CaptureStderr();
    LogManager::getInstance().writeLog("gone");
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("Log file not open!"));
    // Only the line from the start is there: "gone" was not added to the closed file.
    EXPECT_EQ(logLines().size(), 1u);
}

// Uses a Manager of its own, not a shared instance, so its state begins as not started and affects
// no other test.
TEST(ManagerTest, StartUpTwiceFailsAndRestartsAfterShutDown) {
    Manager manager;
    EXPECT_EQ(manager.getType(), "Manager");
    EXPECT_FALSE(manager.isStarted());
    EXPECT_EQ(manager.startUp(), 0);
    EXPECT_EQ(manager.startUp(), -1);
    manager.shutDown();
    EXPECT_EQ(manager.startUp(), 0);
    EXPECT_TRUE(manager.isStarted());
}

TEST(ManagerTest, ManagersAreNeitherCopyableNorMovable) {
    // These are checked when the test is compiled, so a manager that became copyable or movable
    // would stop the build.
    static_assert(!std::is_copy_constructible_v<LogManager>);
    static_assert(!std::is_move_constructible_v<GameManager>);
    static_assert(!std::is_copy_assignable_v<Manager>);
    EXPECT_EQ(LogManager::getInstance().getType(), "LogManager");
    EXPECT_EQ(GameManager::getInstance().getType(), "GameManager");
}

} // namespace
} // namespace lx::test
