#include "support/EngineTest.h"

#include "files/ReplayFormat.h"
#include "files/ReplayStore.h"

#include <gmock/gmock.h>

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

} // namespace
} // namespace lx::test
