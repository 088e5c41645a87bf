#include "support/EngineTest.h"

#include "files/ReplayFormat.h"
#include "files/ReplayStore.h"
#include "support/LockHolder.h"

#include <gmock/gmock.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

namespace lx::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

Replay replayScoring(int score) {
    Replay replay;
    replay.engineVersion = "A.6";
    replay.gameVersion = "0.2";
    replay.seed = static_cast<std::uint32_t>(score);
    replay.passes = {{3, {{ReplayEvent::Kind::KEY_PRESSED, UP_ARROW}}}};
    replay.end = {score, 0, 1, 10};
    return replay;
}

// "2026-12-16T01:MM:SSZ" for the n-th second of that hour.
std::string endedAt(int second) {
    char text[32];
    std::snprintf(text, sizeof text, "2026-12-16T01:%02d:%02dZ", second / 60, second % 60);
    return text;
}

class ReplayStoreTest : public EngineTest {
protected:
    std::set<std::string> namesIn(const std::filesystem::path& folder) const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
};

TEST_F(ReplayStoreTest, KeepsTheTablesGamesAndTheLatestOthers) {
    const std::filesystem::path folder = workDir / "replays";
    ReplayStore store(folder.string());
    // The two best games of the table are among the oldest.
    const std::vector<ReplayStore::KeptGame> table{{endedAt(1), 101}, {endedAt(3), 103}, {endedAt(99), 7}};
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "notes.txt") << "not a replay\n";
    for (int game = 0; game < 30; ++game) {
        const std::string path = store.save(replayScoring(100 + game), endedAt(game), table);
        ASSERT_EQ(path,
                  (folder / (endedAt(game) + "-" + std::to_string(100 + game) + ".tumbra-replay")).string());
    }
    std::set<std::string> expected{"notes.txt", endedAt(1) + "-101.tumbra-replay",
                                   endedAt(3) + "-103.tumbra-replay"};
    for (int game = 10; game < 30; ++game) {
        expected.insert(endedAt(game) + "-" + std::to_string(100 + game) + ".tumbra-replay");
    }
    EXPECT_EQ(namesIn(folder), expected);

    // Written whole, and read back as the same game.
    ReplayReading reading = parseReplay(contentsOf(folder / (endedAt(29) + "-129.tumbra-replay")));
    ASSERT_TRUE(reading.replay) << reading.problem.describe();
    EXPECT_EQ(*reading.replay, replayScoring(129));
}

TEST_F(ReplayStoreTest, TwoGamesEndingInTheSameSecondWithTheSameScoreKeepBothReplays) {
    ReplayStore store((workDir / "replays").string());
    const std::string first = store.save(replayScoring(500), endedAt(5), {});
    const std::string second = store.save(replayScoring(500), endedAt(5), {});
    EXPECT_NE(first, second);
    EXPECT_THAT(namesIn(workDir / "replays"),
                ElementsAre(endedAt(5) + "-500-2.tumbra-replay", endedAt(5) + "-500.tumbra-replay"));
}

TEST_F(ReplayStoreTest, AFolderThatCannotBeWrittenIsSaidOnceAndTheGameGoesOn) {
    startLog();
    std::ofstream(workDir / "taken") << "a file where the folder should be\n";
    ReplayStore store((workDir / "taken" / "replays").string());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(store.save(replayScoring(1), endedAt(1), {}), "");
    EXPECT_EQ(store.save(replayScoring(2), endedAt(2), {}), "");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(said, HasSubstr("tumbra: cannot save replays in "));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_FALSE(store.saving());
}

// A crash between the write of a replay and its rename leaves it under its
// temporary name; the next start of the store gives it its name when it is
// whole and removes it when not. Nothing else in the folder is touched.
TEST_F(ReplayStoreTest, ReplaysACrashLeftUnderTemporaryNamesAreFinishedOrRemovedAtTheNextStart) {
    const std::filesystem::path folder = workDir / "replays";
    std::filesystem::create_directories(folder);
    const std::string whole = serialiseReplay(replayScoring(500));
    const std::string cut = whole.substr(0, whole.rfind("end "));
    const std::string name = endedAt(5) + "-500.tumbra-replay";
    std::ofstream(folder / (name + ".tmp-a1b2c3")) << whole;
    std::ofstream(folder / (endedAt(6) + "-600.tumbra-replay.tmp-d4e5f6")) << cut;
    // A game of the same second and score that did get its name.
    std::ofstream(folder / (endedAt(7) + "-700.tumbra-replay")) << serialiseReplay(replayScoring(700));
    std::ofstream(folder / (endedAt(7) + "-700.tumbra-replay.tmp-g7h8i9"))
        << serialiseReplay(replayScoring(700));
    std::ofstream(folder / "notes.txt.tmp-j1k2l3") << "not a replay's\n";

    // While another copy of the game holds the lock, its own write may be
    // one of them: they wait.
    {
        LockHolder other(folder.string() + ".lock", 10);
        ASSERT_TRUE(other.holds());
        const ReplayStore waiting(folder.string());
        EXPECT_EQ(namesIn(folder).size(), 5u);
    }
    const ReplayStore store(folder.string());
    EXPECT_EQ(namesIn(folder),
              (std::set<std::string>{name, endedAt(7) + "-700-2.tumbra-replay",
                                     endedAt(7) + "-700.tumbra-replay", "notes.txt.tmp-j1k2l3"}));
    EXPECT_EQ(contentsOf(folder / name), whole);
}

// Another copy of the game keeps the lock for ten seconds: the replay waits
// in memory, said once, and is written when the lock is free.
TEST_F(ReplayStoreTest, ALockHeldElsewhereNeitherHoldsTheGameUpNorLosesItsReplay) {
    startLog();
    const std::filesystem::path folder = workDir / "replays";
    std::filesystem::create_directories(folder);
    LockHolder other(folder.string() + ".lock", 10);
    ASSERT_TRUE(other.holds());
    std::chrono::steady_clock::time_point now{};
    ReplayStore store(folder.string(), [&now] { return now; });
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(store.save(replayScoring(500), endedAt(5), {}), "");
    EXPECT_TRUE(store.pending());
    for (int pass = 0; pass < 300; ++pass) {
        now += std::chrono::milliseconds(33);
        store.retryPending();
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "tumbra: cannot save replays in " + folder.string() + " now (" + folder.string() +
                        ".lock is held by another program); they are kept for this run and saved when it is "
                        "free\n");
    EXPECT_TRUE(namesIn(folder).empty());
    EXPECT_TRUE(store.saving());

    other.release();
    now += LockWait::RETRY_INTERVAL;
    store.retryPending();
    EXPECT_FALSE(store.pending());
    EXPECT_THAT(namesIn(folder), ElementsAre(endedAt(5) + "-500.tumbra-replay"));
}

// Two programs save replays of games with the same end and score into one
// folder at once, many times: each replay gets a name of its own, and the
// pruning keeps exactly the twenty newest.
TEST_F(ReplayStoreTest, TwoProgramsSavingAtOnceLoseNoReplayTheyShouldKeep) {
    for (int round = 0; round < 3; ++round) {
        const std::string folder = (workDir / std::to_string(round) / "replays").string();
        const std::string ended = endedAt(9);
        std::vector<pid_t> writers;
        for (int writer = 0; writer < 2; ++writer) {
            const pid_t child = fork();
            if (child == 0) {
                execl(LX_SCORE_WRITER, LX_SCORE_WRITER, "replays", folder.c_str(), "500", "15", ended.c_str(),
                      static_cast<char*>(nullptr));
                _exit(127);
            }
            writers.push_back(child);
        }
        for (const pid_t writer : writers) {
            int status = 0;
            waitpid(writer, &status, 0);
            ASSERT_EQ(status, 0) << "round " << round;
        }
        std::set<std::string> expected;
        for (int copy = 11; copy <= 30; ++copy) {
            expected.insert(endedAt(9) + "-500-" + std::to_string(copy) + ".tumbra-replay");
        }
        EXPECT_EQ(namesIn(folder), expected) << "round " << round;
    }
}

} // namespace
} // namespace lx::test
