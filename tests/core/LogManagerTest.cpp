#include "support/EngineTest.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/core/LogManager.h>

#include <gmock/gmock.h>

#include <fstream>

namespace lx::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class LogManagerTest : public EngineTest {};

TEST_F(LogManagerTest, FirstLineHasTimeStampAndNoStepPrefixBeforeTheGameStarts) {
    startLog();
    const auto lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(isStampedLine(lines[0], ": LogManager started")) << lines[0];
}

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
    log.writeLog(3, "level three");
    log.writeLog("plain");
    EXPECT_THAT(logMessages(), ElementsAre("LogManager started", "level one", "level two", "plain"));
}

TEST_F(LogManagerTest, ASetLevelDecidesWhichLevelledLinesAreKept) {
    startLog();
    LogManager& log = LogManager::getInstance();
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
    EXPECT_EQ(messageOf(logLines().back()), "1|2| 3|s|1.500000|2.2|12345678901|c|07");
}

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

TEST_F(LogManagerTest, WritingWithoutAFileComplainsOnStandardError) {
    ::testing::internal::CaptureStderr();
    LogManager::getInstance().writeLog("lost");
    LogManager::getInstance().writeLog(3, "dropped before anything");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Log file not open!\n");
}

TEST_F(LogManagerTest, UnopenableFileFailsButLeavesTheManagerStarted) {
    std::filesystem::create_directory(workDir / LOG_FILE_NAME); // a directory cannot be opened as a file
    LogManager& log = LogManager::getInstance();
    EXPECT_EQ(log.startUp(), -1);
    EXPECT_TRUE(log.isStarted());
    EXPECT_FALSE(log.isFileOpen());
}

// A link named like the log, in a shared folder, would have every run
// overwrite whatever it points to.
TEST_F(LogManagerTest, ALinkInPlaceOfTheLogIsRefusedAndItsTargetKept) {
    const std::string target = writeFile("precious.txt", "keep me\n");
    std::filesystem::create_symlink(workDir / target, workDir / LOG_FILE_NAME);
    LogManager& log = LogManager::getInstance();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(log.startUp(), -1);
    log.writeLog("lost");
    log.writeLog("lost too");
    const std::string complaint = ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(log.isFileOpen());
    std::ifstream kept(workDir / target);
    std::string line;
    std::getline(kept, line);
    EXPECT_EQ(line, "keep me");
    EXPECT_TRUE(std::filesystem::is_symlink(workDir / LOG_FILE_NAME));
    // Said once, with the path tried, however many lines follow.
    EXPECT_EQ(complaint,
              "Log file not open! Cannot write 'lumivex.log': Too many levels of symbolic links\n");
}

TEST_F(LogManagerTest, ShutDownClosesAndLaterMessagesGoToStandardError) {
    startLog();
    LogManager::getInstance().shutDown();
    ::testing::internal::CaptureStderr();
    LogManager::getInstance().writeLog("gone");
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("Log file not open!"));
    EXPECT_EQ(logLines().size(), 1u);
}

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
    static_assert(!std::is_copy_constructible_v<LogManager>);
    static_assert(!std::is_move_constructible_v<GameManager>);
    static_assert(!std::is_copy_assignable_v<Manager>);
    EXPECT_EQ(LogManager::getInstance().getType(), "LogManager");
    EXPECT_EQ(GameManager::getInstance().getType(), "GameManager");
}

} // namespace
} // namespace lx::test
