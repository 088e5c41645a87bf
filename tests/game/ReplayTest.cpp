#include "support/Bot.h"
#include "support/GameTest.h"

#include "GameEvents.h"
#include "GameStart.h"
#include "Grid.h"
#include "Program.h"
#include "ReplayBanner.h"
#include "ReplayFormat.h"
#include "ReplayPlayer.h"
#include "ReplayProgram.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/input/InputManager.h>
#include <lumivex/testing/EngineReset.h>

#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace lx::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ReplayTest : public GameTest {
protected:
    std::filesystem::path replayFolder() const { return workDir / "data" / "tumbra" / "replays"; }

    // The replays saved so far, by name.
    std::map<std::string, Replay> savedReplays() const {
        std::map<std::string, Replay> replays;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(replayFolder(), error)) {
            ReplayReading reading = parseReplay(fileText(entry.path()));
            EXPECT_TRUE(reading.replay) << entry.path() << ": " << reading.problem.describe();
            if (reading.replay) {
                replays.emplace(entry.path().filename().string(), std::move(*reading.replay));
            }
        }
        return replays;
    }

    // A short game, recorded: a few pieces moved, turned and dropped, then
    // Escape.
    Replay recordShortGame() {
        startProgram(99);
        tap(ENTER);
        passes(3);
        for (int piece = 0; piece < 6; ++piece) {
            tap(piece % 2 == 0 ? LEFT_ARROW : E);
            passes(2);
            tap(UP_ARROW);
            passes(5);
        }
        tap(ESCAPE);
        passes(2);
        stopTumbra();
        const std::map<std::string, Replay> replays = savedReplays();
        EXPECT_EQ(replays.size(), 1u);
        return replays.empty() ? Replay{} : replays.begin()->second;
    }

    // Plays a replay in a fresh engine without a window, as --verify does;
    // answers the player's outcome and leaves the well in `well`.
    ReplayPlayer::Outcome playBack(const Replay& replay, std::string& well) {
        EngineReset::freshHeadlessEngine(recorder);
        EXPECT_TRUE(startTumbra(StartFor::CHECKING));
        ReplayPlayer player(replay, true);
        InputManager::getInstance().setInputSource(&player);
        GameManager& game = GameManager::getInstance();
        while (!game.isGameOver() && game.getStepCount() <= replay.end.passes + 1) {
            game.runPasses(1);
        }
        const GameObjects objects = GameObjects::find();
        well = objects.grid != nullptr ? tableText(*objects.grid) : "no well";
        EXPECT_EQ(player.getDifference(), "");
        stopTumbra();
        return player.getOutcome();
    }
};

TEST_F(ReplayTest, BotGamesPlayBackToTheSameEndAndTheSameWell) {
    constexpr unsigned int SEED = 4242;
    startProgram(SEED);
    Bot bot(SEED + 1);
    bot.setPassesPerGameLimit(900);
    // The well as each game ended, in the order the games were played.
    std::vector<std::string> wells;
    auto* watcher = new PassWatcher;
    // A game ends at its first "lose": a top-out, or Escape.
    watcher->onEvent = [&wells, running = false](const Event& event) mutable {
        if (event.as<EventStart>() != nullptr) {
            running = true;
        } else if (event.as<EventLose>() != nullptr && running) {
            running = false;
            wells.push_back(tableText(*GameObjects::find().grid));
        }
    };
    bot.playGames(12, 12 * 3000);
    ASSERT_EQ(bot.figures().games, 12);
    ASSERT_GT(bot.figures().bursts, 0);
    ASSERT_GT(bot.figures().topOuts, 0);
    ASSERT_GT(bot.figures().escapes, 0);
    stopTumbra();

    // Each game took the next seed of the run.
    seedGames(SEED);
    std::map<std::uint32_t, std::size_t> gameOfSeed;
    for (std::size_t game = 0; game < wells.size(); ++game) {
        gameOfSeed[takeGameSeed()] = game;
    }
    const std::map<std::string, Replay> replays = savedReplays();
    ASSERT_EQ(replays.size(), wells.size());
    for (const auto& [name, replay] : replays) {
        SCOPED_TRACE(name);
        ASSERT_EQ(gameOfSeed.count(replay.seed), 1u);
        std::string well;
        EXPECT_EQ(playBack(replay, well), ReplayPlayer::Outcome::MATCHED);
        EXPECT_EQ(well, wells[gameOfSeed[replay.seed]]);
    }
}

// Runs the checker as the command line does, with its output in files.
struct Verdict {
    int status = -1;
    std::string out;
    std::string err;
};

Verdict verify(const std::string& file) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Verdict verdict;
    verdict.status = runReplay(file, true, out, err);
    for (auto [stream, text] : {std::pair{out, &verdict.out}, std::pair{err, &verdict.err}}) {
        std::rewind(stream);
        for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) {
            text->push_back(static_cast<char>(c));
        }
        std::fclose(stream);
    }
    return verdict;
}

TEST_F(ReplayTest, VerifyAnswersMatchDifferOrUnreadable) {
    const Replay game = recordShortGame();
    ASSERT_FALSE(HasFatalFailure());
    const std::string end = "score " + std::to_string(game.end.score) + " lines " +
                            std::to_string(game.end.lines) + " level " + std::to_string(game.end.level) +
                            " passes " + std::to_string(game.end.passes) + "\n";

    Replay higherScore = game;
    higherScore.end.score += 100;
    Replay longer = game;
    longer.end.passes += 10;
    struct Case {
        const char* name;
        std::string text;
        int status;
        std::string out;
        std::string errPart;
    };
    const std::vector<Case> cases{
        {"as recorded", serialiseReplay(game), 0, end, ""},
        {"another score", serialiseReplay(higherScore), 1, end, "not the recorded score"},
        {"a later end", serialiseReplay(longer), 1, "", "before the recorded end at pass"},
        {"not a replay", "tumbra-replay 2\n", 2, "", "bad.tumbra-replay: line 1: "},
        {"no end", serialiseReplay(game).substr(0, serialiseReplay(game).rfind("end ")), 2, "",
         "bad.tumbra-replay: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineReset::freshHeadlessEngine(recorder);
        const std::string file = writeFile("bad.tumbra-replay", c.text);
        const Verdict verdict = verify(file);
        EXPECT_EQ(verdict.status, c.status);
        if (c.status != 1 || !c.out.empty()) {
            EXPECT_EQ(verdict.out, c.out);
        }
        EXPECT_THAT(verdict.err, HasSubstr(c.errPart));
        EXPECT_EQ(std::count(verdict.err.begin(), verdict.err.end(), '\n'), c.status == 0 ? 0 : 1)
            << verdict.err;
    }
    const Verdict missing = verify((workDir / "none.tumbra-replay").string());
    EXPECT_EQ(missing.status, 2);
    EXPECT_THAT(missing.err, StartsWith("tumbra: " + (workDir / "none.tumbra-replay").string() + ": "));
}

TEST_F(ReplayTest, WatchingSaysItIsAReplayAndHoldsTheLastPictureUntilEnterOrEscape) {
    const Replay game = recordShortGame();
    ASSERT_FALSE(HasFatalFailure());
    EngineReset::freshHeadlessEngine(recorder);
    ASSERT_TRUE(startTumbra(StartFor::WATCHING));
    ReplayPlayer player(game, false);
    InputManager::getInstance().setInputSource(&player);
    new ReplayBanner(player);
    GameManager& gameManager = GameManager::getInstance();
    passes(game.end.passes / 2);
    const auto bottomLine = [this] { return shown(0, 31, 84, 1); };
    EXPECT_THAT(bottomLine(), HasSubstr(ReplayBanner::PLAYING_TEXT));
    EXPECT_THAT(shown(0, 0, 84, 31), Not(HasSubstr("Press ENTER to start"))) << "no menu behind a replay";
    passes(game.end.passes / 2 + 2);
    ASSERT_EQ(player.getOutcome(), ReplayPlayer::Outcome::MATCHED) << player.getDifference();
    EXPECT_THAT(bottomLine(), HasSubstr(ReplayBanner::ENDED_TEXT));
    const std::string well = wellOnScreen();
    passes(60);
    EXPECT_EQ(wellOnScreen(), well) << "the last picture holds";
    EXPECT_FALSE(gameManager.isGameOver());

    // Only Escape, or Enter once it has ended, closes it.
    player.windowInput({InputEvent::Kind::KEY_PRESSED, UP_ARROW});
    player.windowInput({InputEvent::Kind::KEY_RELEASED, ENTER});
    EXPECT_FALSE(gameManager.isGameOver());
    player.windowInput({InputEvent::Kind::KEY_PRESSED, ENTER});
    EXPECT_TRUE(gameManager.isGameOver());
    stopTumbra();
}

} // namespace
} // namespace lx::test
