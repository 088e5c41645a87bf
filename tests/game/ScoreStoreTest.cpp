/*
 * Runs a ScoreStore against real folders, files, locks and processes, and checks what it answers,
 * what it leaves on disk and what it says. Most tests record games through one store, then compare
 * its entries with the bytes of scores.tsv or with a second store that loads the same folder. A
 * store's load() comes before its first record(). Tests of several copies start a helper program
 * that writes scores, wait for it or kill it, and only then read the table. Standard error is
 * captured because some messages must appear exactly once.
 */
#include "files/PlayerFiles.h"
#include "files/ScoreStore.h"
#include "support/EngineTest.h"
#include "support/EnvironmentOverride.h"
#include "support/HelperProcess.h"
#include "support/LockHolder.h"

#include <gmock/gmock.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <set>
#include <thread>

namespace lx::test {
namespace {

// The values after the score are lines, level, start level, end time and seconds. Mode and time
// keep their defaults, which the saved line shows as CLASSIC and "-".
ScoreEntry game(int score) { return ScoreEntry{score, 3, 2, 1, "2026-12-15T22:19:42Z", 60}; }

// A clockPasses of -1 means that the game has no time. SPRINT ranks by time and refuses such a
// game.
ScoreEntry game(GameMode mode, int score, int clockPasses = -1) {
    ScoreEntry entry = game(score);
    entry.mode = mode;
    entry.clockPasses = clockPasses;
    return entry;
}

// The order of the entries is kept, so comparing the result with a list checks the ranking as well
// as the scores.
std::vector<int> scoresOf(const std::vector<ScoreEntry>& entries) {
    std::vector<int> scores;
    for (const ScoreEntry& e : entries) {
        scores.push_back(e.score);
    }
    return scores;
}

// The names in a folder, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory_iterator gives names in no fixed order. Sorting lets a test compare the whole
    // list, which also catches files that should not be there.
    std::sort(names.begin(), names.end());
    return names;
}

// Starts the score writer helper on `folder`; answers its process id. With
// `ready`, its standard output comes back through that pipe.
pid_t startWriter(const std::string& folder, int first, int step, int count, int* ready = nullptr) {
    // The numbers travel as text: first score, step between scores, and count. For example 1001,
    // 2, 5 gives 1001, 1003, 1005, 1007 and 1009. The caller must wait for the process, or it
    // stays behind as a zombie.
    const std::vector<std::string> args = {LX_SCORE_WRITER, folder, std::to_string(first),
                                           std::to_string(step), std::to_string(count)};
    return startHelper(args, ready);
}

class ScoreStoreTest : public EngineTest {
protected:
    // dataFolder() depends on environment variables, so it is asked only after the base class has
    // done its set-up.
    void SetUp() override {
        EngineTest::SetUp();
        startLog();
        folder = PlayerFiles::dataFolder();
    }

    std::string tablePath() const { return folder + "/scores.tsv"; }

    // Everything a store said on standard error while `run` ran.
    template <typename Run>
    static std::string stderrOf(Run run) {
        // Google Test allows one capture of standard error at a time, so calls of this function
        // must not be nested. Expectations that fail inside `run` print to standard output and do
        // not mix with the captured text.
        testing::internal::CaptureStderr();
        run();
        return testing::internal::GetCapturedStderr();
    }

    std::string folder;
};

TEST_F(ScoreStoreTest, TheDataFolderFollowsXdgDataHomeElseHome) {
    struct Case {
        const char* xdg; // null: unset
        const char* home;
        std::string folder;
    };
    // An empty or relative XDG_DATA_HOME counts as unset and HOME is used instead. When HOME is
    // relative too, the answer is the empty string, meaning that no folder is known.
    const std::vector<Case> cases = {
        {"/data", "/home/p", "/data/tumbra"},
        {nullptr, "/home/p", "/home/p/.local/share/tumbra"},
        {"", "/home/p", "/home/p/.local/share/tumbra"},
        {"relative/data", "/home/p", "/home/p/.local/share/tumbra"},
        {nullptr, "relative", ""},
    };
    for (const Case& c : cases) {
        // Both overrides are named objects so that they last until the end of the loop body. An
        // unnamed temporary would be destroyed before dataFolder() is called.
        const EnvironmentOverride xdg("XDG_DATA_HOME", c.xdg);
        const EnvironmentOverride home("HOME", c.home);
        EXPECT_EQ(PlayerFiles::dataFolder(), c.folder) << (c.xdg != nullptr ? c.xdg : "(unset)");
    }
}

TEST_F(ScoreStoreTest, AGameIsSavedInAFolderMadeForItAndReadByTheNextRun) {
    {
        // The store ends with this block, so the second store below can only know what reached the
        // disk.
        ScoreStore store(folder);
        store.load();
        EXPECT_FALSE(std::filesystem::exists(folder)); // made when first needed
        EXPECT_EQ(store.record(game(500)), 1);
        // Ranks are those at the moment of recording: 700 beats the 500 already there and is first
        // as well. The 0 that follows gets rank 0, which means it did not enter.
        EXPECT_EQ(store.record(game(700)), 1);
        EXPECT_EQ(store.record(game(0)), 0);
        EXPECT_TRUE(store.saving());
    }
    EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all);
    EXPECT_EQ(contentsOf(tablePath()),
              "# tumbra scores 2\n"
              "CLASSIC\t700\t3\t2\t1\t2026-12-15T22:19:42Z\t60\t-\n"
              "CLASSIC\t500\t3\t2\t1\t2026-12-15T22:19:42Z\t60\t-\n");
    ScoreStore next(folder);
    next.load();
    EXPECT_EQ(scoresOf(next.entries()), (std::vector<int>{700, 500}));
    EXPECT_EQ(next.best(), 700);
    // The lock file stays next to the table, but no temporary file does.
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"scores.lock", "scores.tsv"}));
}

TEST_F(ScoreStoreTest, EachModeRanksItsOwnGamesAndHasItsOwnBest) {
    ScoreStore store(folder);
    store.load();
    // The ranks hold at the moment each game is recorded, in this order. The sprint of 2100 passes
    // goes above the one of 2400 despite fewer points, and the one of 2200 passes then lands
    // between them at rank 2. The sprint of 5000 points has no time and gets 0.
    const struct {
        ScoreEntry game;
        int rank;
    } games[] = {
        {game(GameMode::CLASSIC, 500), 1},      {game(GameMode::SPRINT, 900, 2400), 1},
        {game(GameMode::SPRINT, 100, 2100), 1}, {game(GameMode::SPRINT, 5000, -1), 0},
        {game(GameMode::ULTRA, 300), 1},        {game(GameMode::ULTRA, 0), 0},
        {game(GameMode::CLASSIC, 700), 1},      {game(GameMode::SPRINT, 0, 2200), 2},
    };
    for (const auto& [entry, rank] : games) {
        EXPECT_EQ(store.record(entry), rank) << modeName(entry.mode) << " " << entry.score;
    }
    EXPECT_EQ(scoresOf(store.entries(GameMode::CLASSIC)), (std::vector<int>{700, 500}));
    EXPECT_EQ(scoresOf(store.entries(GameMode::SPRINT)), (std::vector<int>{100, 0, 900}));
    EXPECT_EQ(scoresOf(store.entries(GameMode::ULTRA)), (std::vector<int>{300}));
    EXPECT_EQ(scoresOf(store.entries()), (std::vector<int>{700, 500, 100, 0, 900, 300}));
    EXPECT_EQ(store.entriesCount(GameMode::SPRINT), 3);
    // Without a mode, best() answers for CLASSIC: 700, although a sprint holds 900 points.
    EXPECT_EQ(store.best(), 700);
    EXPECT_EQ(store.best(GameMode::CLASSIC), 700);
    // The best of a mode is its highest score, not the score of its first entry. The sprint in
    // first place has only 100 points.
    EXPECT_EQ(store.best(GameMode::SPRINT), 900);
    EXPECT_EQ(store.best(GameMode::ULTRA), 300);

    ScoreStore next(folder);
    next.load();
    EXPECT_EQ(next.entries(), store.entries());
}

TEST_F(ScoreStoreTest, AVersion1TableIsReadAsItIsAndWrittenInVersion2OnlyWhenAGameEnters) {
    const std::string version1 =
        "# tumbra scores 1\n"
        "900\t3\t2\t1\t2026-12-14T08:00:00Z\t60\n"
        "300\t3\t2\t1\t2026-12-14T09:00:00Z\t60\n";
    std::filesystem::create_directories(folder);
    std::ofstream(tablePath(), std::ios::binary) << version1;
    ScoreStore store(folder);
    store.load();
    EXPECT_EQ(scoresOf(store.entries(GameMode::CLASSIC)), (std::vector<int>{900, 300}));
    EXPECT_EQ(store.entriesCount(GameMode::SPRINT), 0);
    EXPECT_EQ(store.best(GameMode::SPRINT), 0);
    // Loading must not convert the file. It keeps its version 1 bytes until a game really enters.
    EXPECT_EQ(contentsOf(tablePath()), version1);
    EXPECT_EQ(store.record(game(GameMode::ULTRA, 0)), 0);
    EXPECT_EQ(contentsOf(tablePath()), version1) << "a game that does not enter writes nothing";

    // The first game that enters rewrites the whole table, old entries included, in version 2. At
    // 30 passes a second, 1870 passes are 62.33 seconds, written as 1:02.33.
    EXPECT_EQ(store.record(game(GameMode::SPRINT, 40, 1870)), 1);
    EXPECT_EQ(contentsOf(tablePath()),
              "# tumbra scores 2\n"
              "CLASSIC\t900\t3\t2\t1\t2026-12-14T08:00:00Z\t60\t-\n"
              "CLASSIC\t300\t3\t2\t1\t2026-12-14T09:00:00Z\t60\t-\n"
              "SPRINT\t40\t3\t2\t1\t2026-12-15T22:19:42Z\t60\t1:02.33\n");
}

TEST_F(ScoreStoreTest, ABrokenTableIsMovedAsideWholeSaidOnceAndNeverOverwritten) {
    struct Case {
        std::string contents;
        std::string problem;
    };
    // Each case breaks another rule: field count, text encoding, file size, an unknown version,
    // and a sprint without its time. The third holds a line of 1048576 digits, far over the limit
    // of 65536 bytes.
    const std::vector<Case> cases = {
        {"# tumbra scores 1\n900\tnine\n", "line 2: 2 tab-separated fields, not 6"},
        {"# tumbra scores 1\n900\t3\t2\t1\t2026-12-15T22:19:42Z\t\xff\n", "line 2: not UTF-8 text"},
        {"# tumbra scores 1\n" + std::string(1 << 20, '9') + "\n", "larger than 65536 bytes"},
        {"# tumbra scores 3\nCLASSIC\t900\t3\t2\t1\t2026-12-15T22:19:42Z\t60\t-\tnew\n",
         "the first line is neither '# tumbra scores 2' nor '# tumbra scores 1'"},
        {"# tumbra scores 2\nSPRINT\t900\t3\t2\t1\t2026-12-15T22:19:42Z\t60\t-\n",
         "line 2: a SPRINT entry needs a time such as 1:02.33"},
    };
    std::filesystem::create_directories(folder);
    std::vector<std::string> movedTo;
    for (const Case& c : cases) {
        std::ofstream(tablePath(), std::ios::binary) << c.contents;
        ScoreStore store(folder);
        const std::string said = stderrOf([&] { store.load(); });
        EXPECT_TRUE(store.entries().empty());
        EXPECT_THAT(said, testing::StartsWith("tumbra: the score table " + tablePath() + " is broken (" +
                                              c.problem + "); it was moved to " + tablePath() + ".broken-"));
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
        // The log line carries the same text without the "tumbra: " in front, which is 8
        // characters, and without the final newline. Together that makes the 9 taken off the
        // length.
        EXPECT_EQ(logLinesWith("ScoreStore::readTable(): " + said.substr(8, said.size() - 9)).size(), 1U);
        // The new path stands between the last " to " and " and a new". The 4 is the length of "
        // to ", skipped at the start and taken off the length.
        movedTo.push_back(
            said.substr(said.rfind(" to ") + 4, said.find(" and a new") - said.rfind(" to ") - 4));
        EXPECT_EQ(contentsOf(movedTo.back()), c.contents);
        EXPECT_FALSE(std::filesystem::exists(tablePath()));
        // After the broken file has been moved away the store works as usual: a new table is begun
        // and the game is first in it.
        EXPECT_EQ(store.record(game(100)), 1);
        std::filesystem::remove(tablePath());
    }
    // Breaks within one second get names of their own; none is overwritten.
    EXPECT_EQ(std::set<std::string>(movedTo.begin(), movedTo.end()).size(), cases.size());
    EXPECT_EQ(contentsOf(movedTo[0]), cases[0].contents);
}

TEST_F(ScoreStoreTest, LeftoversOfAnInterruptedWriteGoAtTheNextStart) {
    std::filesystem::create_directories(folder);
    std::ofstream(tablePath()) << "# tumbra scores 1\n300\t3\t2\t1\t2026-12-15T22:19:42Z\t60\n";
    // This file has the table's own name plus a temporary suffix, and load() removes it. The next
    // one has a similar suffix but another beginning, and must stay.
    std::ofstream(tablePath() + ".tmp-a1b2c3") << "# tumbra scores 1\n30";
    std::ofstream(folder + "/other.tmp-keep") << "not ours";
    ScoreStore store(folder);
    store.load();
    EXPECT_EQ(scoresOf(store.entries()), (std::vector<int>{300}));
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"other.tmp-keep", "scores.lock", "scores.tsv"}));
}

TEST_F(ScoreStoreTest, AFolderThatCannotBeWrittenKeepsScoresForTheRunAndSaysWhyOnce) {
    // A file where the folder should be: no permission can help that.
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path());
    std::ofstream(folder) << "in the way";
    ScoreStore store(folder);
    // Both games are recorded inside one capture, so the exact comparison below proves that the
    // second failure adds no second message.
    const std::string said = stderrOf([&] {
        store.load();
        EXPECT_EQ(store.record(game(200)), 1);
        EXPECT_EQ(store.record(game(400)), 1);
    });
    EXPECT_EQ(said, "tumbra: scores cannot be saved: '" + folder +
                        "' is not a folder the game may write in; they are kept for this run only\n");
    EXPECT_EQ(logLinesWith("ScoreStore::cannotSave(): " + said.substr(8, said.size() - 9)).size(), 1U);
    EXPECT_FALSE(store.saving());
    EXPECT_EQ(scoresOf(store.entries()), (std::vector<int>{400, 200}));
    EXPECT_EQ(contentsOf(folder), "in the way");

    // No data folder known at all (neither variable is an absolute path).
    ScoreStore nowhere("");
    nowhere.load();
    // The message comes with the first record(), whose answer is still rank 1 because the game is
    // kept in memory.
    EXPECT_THAT(stderrOf([&] { EXPECT_EQ(nowhere.record(game(300)), 1); }),
                testing::HasSubstr("scores cannot be saved: no folder for the player's data"));
    EXPECT_EQ(nowhere.best(), 300);
}

TEST_F(ScoreStoreTest, AFolderWithoutWritePermissionIsSaidAtTheStart) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind root";
    }
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    ScoreStore store(folder);
    // load() itself finds that the folder refuses writing, so the player hears of it before a game
    // has been played.
    const std::string said = stderrOf([&] { store.load(); });
    EXPECT_THAT(said, testing::HasSubstr("scores cannot be saved"));
    EXPECT_EQ(store.record(game(100)), 1);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_FALSE(std::filesystem::exists(tablePath()));
}

TEST_F(ScoreStoreTest, AFullDiskLeavesTheOldTableAndNoTemporaryFile) {
    std::filesystem::create_directories(folder);
    // Mounting a file system of 16 KiB makes a full disk cheap to produce. The user check comes
    // first, so mount() is tried only as root, and a refused mount skips the test too.
    if (geteuid() != 0 || mount("tumbra-test", folder.c_str(), "tmpfs", 0, "size=16k") != 0) {
        GTEST_SKIP() << "a small file system needs root";
    }
    {
        // The store has a block of its own so that it is gone before umount(), which fails while
        // files on the file system are open.
        ScoreStore store(folder);
        store.load();
        ASSERT_EQ(store.record(game(100)), 1);
        const std::string table = contentsOf(tablePath());
        // Fill what is left of the disk.
        {
            std::ofstream filler(folder + "/filler", std::ios::binary);
            const std::string block(4096, 'x');
            // Sixteen blocks of 4 KiB are 64 KiB, four times the size of the disk, so the loop
            // ends when a write fails. The flush makes that failure show at once instead of
            // staying in the stream's buffer.
            for (int i = 0; i < 16 && filler; ++i) {
                filler << block << std::flush;
            }
        }
        const std::string said = stderrOf([&] { EXPECT_EQ(store.record(game(200)), 1); });
        EXPECT_THAT(said, testing::HasSubstr("scores cannot be saved: cannot "));
        EXPECT_THAT(said, testing::HasSubstr("No space left on device"));
        // The failed save must leave the old table byte for byte. The game of 200 points still
        // ranks first in memory.
        EXPECT_EQ(contentsOf(tablePath()), table);
        EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"filler", "scores.lock", "scores.tsv"}));
    }
    umount(folder.c_str());
}

TEST_F(ScoreStoreTest, TwoCopiesWritingAtOnceKeepEveryEntryOfBoth) {
    for (int round = 0; round < 12; ++round) {
        // A fresh folder for each round makes the two writers start from an empty table.
        const std::string roundFolder = folder + "/" + std::to_string(round);
        // Five games each, interleaved scores: the ten fill the table exactly.
        const pid_t odd = startWriter(roundFolder, 1001, 2, 5);
        const pid_t even = startWriter(roundFolder, 1002, 2, 5);
        ASSERT_EQ(waitFor(odd), 0);
        ASSERT_EQ(waitFor(even), 0);
        ScoreStore store(roundFolder);
        store.load();
        // One writer adds the odd scores and the other the even ones. If either saved without
        // taking in what the other had written, a score would be missing here.
        EXPECT_EQ(scoresOf(store.entries()),
                  (std::vector<int>{1010, 1009, 1008, 1007, 1006, 1005, 1004, 1003, 1002, 1001}))
            << "round " << round;
    }
}

TEST_F(ScoreStoreTest, TwoCopiesFinishingEqualGamesKeepAnEntryForEveryGame) {
    for (int round = 0; round < 5; ++round) {
        const std::string roundFolder = folder + "/" + std::to_string(round);
        // Three games each, every field the same in all six.
        const pid_t first = startWriter(roundFolder, 500, 0, 3);
        const pid_t second = startWriter(roundFolder, 500, 0, 3);
        ASSERT_EQ(waitFor(first), 0);
        ASSERT_EQ(waitFor(second), 0);
        ScoreStore store(roundFolder);
        store.load();
        EXPECT_EQ(store.entries(),
                  std::vector<ScoreEntry>(6, ScoreEntry{500, 1, 1, 1, "2026-12-15T22:19:42Z", 60}))
            << "round " << round;
    }
}

// Another copy of the game keeps the lock for ten seconds. Nothing waits for
// it: the table is read at the start, the game enters the table shown at
// once, and is saved when the lock is free.
TEST_F(ScoreStoreTest, ALockHeldElsewhereNeitherHoldsTheGameUpNorLosesIt) {
    {
        ScoreStore earlier(folder);
        earlier.load();
        ASSERT_EQ(earlier.record(game(300)), 1);
    }
    LockHolder other(folder + "/scores.lock", 10);
    ASSERT_TRUE(other.holds());
    std::chrono::steady_clock::time_point now{};
    // The store reads the time from `now`, so the test moves its clock forward without sleeping.
    // The variable is declared before the store because the lambda refers to it.
    ScoreStore store(folder, [&now] { return now; });
    store.load();
    EXPECT_EQ(scoresOf(store.entries()), (std::vector<int>{300}));

    std::string said = stderrOf([&] {
        EXPECT_EQ(store.record(game(500)), 1);
        EXPECT_EQ(store.record(game(400)), 2);
        now += std::chrono::seconds(1);
        store.retryPending();
    });
    EXPECT_TRUE(store.pending());
    EXPECT_EQ(scoresOf(store.entries()), (std::vector<int>{500, 400, 300})) << "the menu shows them";
    // On disk there is still only the earlier game, while the store already shows all three.
    EXPECT_EQ(scoresOf(parseScoreTable(contentsOf(tablePath())).entries), (std::vector<int>{300}));
    EXPECT_EQ(said, "") << "a short wait is not worth a word";

    // Ten seconds of passes: said once, and the games stay.
    said = stderrOf([&] {
        // 300 passes of 33 ms are 9.9 seconds, added to the second before. The store is asked at
        // each pass, as a running game would do, yet may speak only once.
        for (int pass = 0; pass < 300; ++pass) {
            now += std::chrono::milliseconds(33);
            store.retryPending();
        }
    });
    const std::string line = "scores cannot be saved now: " + folder +
                             "/scores.lock is held by another program; they are kept for this run and saved "
                             "when it is free";
    EXPECT_EQ(said, "tumbra: " + line + "\n");
    EXPECT_EQ(logLinesWith("ScoreStore::retryPending(): " + line).size(), 1U);
    EXPECT_TRUE(store.pending());
    // A held lock is a delay and not a failure, so the store still counts as saving.
    EXPECT_TRUE(store.saving());

    other.release();
    // The clock moves on by the retry interval so that the next try is due. That single try writes
    // both waiting games.
    now += LockWait::RETRY_INTERVAL;
    store.retryPending();
    EXPECT_FALSE(store.pending());
    EXPECT_EQ(scoresOf(parseScoreTable(contentsOf(tablePath())).entries), (std::vector<int>{500, 400, 300}));
    EXPECT_EQ(scoresOf(store.entries()), (std::vector<int>{500, 400, 300}));
}

TEST_F(ScoreStoreTest, AWriterKilledAtAnyMomentLeavesTheOldTableOrTheNew) {
    std::mt19937 random(12345);
    // Delays of 0 to 12 milliseconds spread the kills over different moments of the writer's work.
    // The fixed seed gives the generator the same sequence in each test run.
    std::uniform_int_distribution<int> delayMicroseconds(0, 12000);
    int lastBest = 0;
    for (int run = 0; run < 100; ++run) {
        int ready = -1;
        const pid_t writer = startWriter(folder, 0, 1, 0, &ready);
        // Most kills land among the writes, a few while the table is read.
        char said[6] = {};
        // In 13 of the 100 runs, those divisible by 8, the test does not wait for the writer's six
        // bytes, so the kill can come while it is still starting.
        if (run % 8 != 0) {
            ASSERT_EQ(read(ready, said, sizeof said), static_cast<ssize_t>(sizeof said));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(writer, SIGKILL);
        // The writer must be gone before the table is read, or the file could change under the
        // checks below.
        waitFor(writer);
        close(ready);

        const PlayerFiles::ReadResult read = PlayerFiles::readBounded(tablePath(), SCORE_TABLE_MAX_BYTES);
        if (read.status == PlayerFiles::ReadResult::Status::MISSING) {
            // A missing table is acceptable only until a first one has been seen. Later it would
            // mean that the old table was removed before the new one was in place.
            ASSERT_EQ(lastBest, 0) << "run " << run << ": the table is gone";
            continue;
        }
        const ParsedScoreTable parsed = parseScoreTable(read.bytes);
        ASSERT_EQ(parsed.problem, "") << "run " << run << ":\n" << read.bytes;
        // Every table written holds the games from its best down, one apart.
        const std::vector<int> scores = scoresOf(parsed.entries);
        ASSERT_FALSE(scores.empty()) << "run " << run;
        for (std::size_t i = 0; i < scores.size(); ++i) {
            // With a best of 14 the entries must be 14, 13 and so on down to 5. With a best of 3
            // there are only 3, 2 and 1, hence the smaller of ten and the best as the expected
            // size.
            ASSERT_EQ(scores[i], scores.front() - static_cast<int>(i)) << "run " << run << ":\n"
                                                                       << read.bytes;
        }
        ASSERT_EQ(scores.size(), std::min<std::size_t>(10, static_cast<std::size_t>(scores.front())));
        // The runs share one folder, so the best score may never fall from one run to the next. A
        // fall would mean that a saved table was lost.
        ASSERT_GE(scores.front(), lastBest) << "run " << run;
        lastBest = scores.front();
    }
    // The kills landed before, during and after writes.
    EXPECT_GT(lastBest, 10);
    // Loading once more clears any temporary file a killed writer left, so only the lock and the
    // table remain.
    ScoreStore store(folder);
    store.load();
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"scores.lock", "scores.tsv"}));
}

} // namespace
} // namespace lx::test
