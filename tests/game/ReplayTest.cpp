#include "support/Bot.h"
#include "support/GameTest.h"

#include "files/ReplayFormat.h"
#include "files/ReplayStore.h"
#include "files/ScoreTable.h"
#include "files/Settings.h"
#include "play/GameSeeds.h"
#include "play/GameStart.h"
#include "play/Grid.h"
#include "play/Tetronimo.h"
#include "play/Tile.h"
#include "program/Program.h"
#include "program/ReplayProgram.h"
#include "replays/ReplayPlayer.h"
#include "rules/GameEvents.h"
#include "rules/PieceRules.h"
#include "screens/ReplayBanner.h"
#include "screens/Score.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/input/InputManager.h>
#include <lumivex/input/KeyNames.h>
#include <lumivex/testing/EngineReset.h>
#include <lumivex/world/EventFocus.h>
#include <lumivex/world/EventKeyboard.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <tuple>

namespace lx::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class ReplayTest : public GameTest {
protected:
    static std::filesystem::path replayFolder() { return ReplayStore::defaultFolder(); }

    // The replays saved so far, by name.
    std::map<std::string, Replay> savedReplays() const {
        std::map<std::string, Replay> replays;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(replayFolder(), error)) {
            ReplayReading reading = parseReplay(contentsOf(entry.path()));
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
        ReplayPlayer player(replay, ReplayPlayer::Purpose::CHECKING);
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

// The bot's games, with a player's pauses, focus changes and held slides
// between its keys, recorded with settings other than the defaults; each
// plays back, with the defaults in force, to the same end and the same well.
TEST_F(ReplayTest, BotGamesPlayBackToTheSameEndAndTheSameWell) {
    constexpr unsigned int SEED = 4242;
    writeFile("config/tumbra/settings.conf", "das_ms = 100\narr_ms = 0\nghost = off\n");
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
    std::mt19937 random(SEED);
    const auto uniform = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    long focusBackAt = -1;
    long resumeAt = -1;
    long releaseAt = -1;
    Key slide = LEFT_ARROW;
    int focusChanges = 0;
    int pauses = 0;
    int slides = 0;
    for (long pass = 0; bot.figures().games < 12 && pass < 12 * 3000; ++pass) {
        if (pass == focusBackAt) {
            // Back in the window, the player resumes.
            InputManager::deliver(EventFocus(true));
            tap(P);
            focusBackAt = -1;
        } else if (pass == resumeAt) {
            tap(P);
            resumeAt = -1;
        } else if (pass == releaseAt) {
            release(slide);
            releaseAt = -1;
        } else if (GameObjects::find().piece != nullptr && focusBackAt < 0 && resumeAt < 0 && releaseAt < 0) {
            const int roll = uniform(0, 999);
            if (roll < 2) {
                InputManager::deliver(EventFocus(false));
                focusBackAt = pass + uniform(3, 40);
                ++focusChanges;
            } else if (roll < 4) {
                tap(P);
                resumeAt = pass + uniform(3, 40);
                ++pauses;
            } else if (roll < 10) {
                slide = roll % 2 == 0 ? LEFT_ARROW : RIGHT_ARROW;
                press(slide);
                releaseAt = pass + uniform(2, 15);
                ++slides;
            }
        }
        if (!bot.playPass()) {
            break;
        }
    }
    ASSERT_EQ(bot.figures().games, 12);
    ASSERT_GT(focusChanges, 0);
    ASSERT_GT(pauses, 0);
    ASSERT_GT(slides, 0);
    ASSERT_GT(bot.figures().bursts, 0);
    ASSERT_GT(bot.figures().topOuts, 0);
    ASSERT_GT(bot.figures().escapes, 0);
    stopTumbra();

    // Each game took the next seed of the run.
    GameSeeds runSeeds(SEED);
    std::map<std::uint32_t, std::size_t> gameOfSeed;
    for (std::size_t game = 0; game < wells.size(); ++game) {
        gameOfSeed[runSeeds.take()] = game;
    }
    const std::map<std::string, Replay> replays = savedReplays();
    ASSERT_EQ(replays.size(), wells.size());
    for (const auto& [name, replay] : replays) {
        SCOPED_TRACE(name);
        ASSERT_EQ(gameOfSeed.count(replay.seed), 1u);
        EXPECT_EQ(std::tuple(replay.dasMs, replay.arrMs, replay.ghost), std::tuple(100, 0, false));
        std::string well;
        EXPECT_EQ(playBack(replay, well), ReplayPlayer::Outcome::MATCHED);
        EXPECT_EQ(well, wells[gameOfSeed[replay.seed]]);
    }
}

// A player's own keys are written as the default bindings name their
// actions, so that the replay plays the same whatever the bindings are then;
// a default key the player has unbound moves nothing and is left out.
TEST_F(ReplayTest, APlayersOwnKeysAreWrittenInTheDefaultBindings) {
    writeFile("config/tumbra/settings.conf", "rotate_cw = x\nhard_drop = s\nleft = a\n");
    startProgram(77);
    // Down held on the menu is already held as the game starts.
    press(DOWN_ARROW);
    tap(ENTER);
    passes(3);
    for (const Key key : {X, A, E, UP_ARROW, S, X, X, A, S}) {
        tap(key);
        passes(4);
    }
    press(A);
    passes(12);
    release(A);
    release(DOWN_ARROW);
    tap(S);
    passes(3);
    std::string recordedWell = tableText(*GameObjects::find().grid);
    tap(ESCAPE);
    passes(2);
    stopTumbra();
    const std::map<std::string, Replay> replays = savedReplays();
    ASSERT_EQ(replays.size(), 1u);
    const Replay& game = replays.begin()->second;
    std::vector<std::string> words;
    for (const ReplayPass& pass : game.passes) {
        for (const ReplayEvent& event : pass.events) {
            std::string word(1, event.kind == ReplayEvent::Kind::KEY_PRESSED ? '+' : '-');
            words.push_back(word.append(keyName(event.key)));
        }
    }
    EXPECT_THAT(words, ElementsAre("+down", "-enter", "+e", "-e", "+left", "-left", "+up", "-up", "+e", "-e",
                                   "+e", "-e", "+left", "-left", "+up", "-up", "+left", "-left", "-down",
                                   "+up", "-up", "+escape"));
    std::string well;
    EXPECT_EQ(playBack(game, well), ReplayPlayer::Outcome::MATCHED);
    EXPECT_EQ(well, recordedWell);
}

// A key is written under the pass in which the game got it, counted from the
// pass whose Enter started the game, so that the file holds the game as it
// was played and not only as it plays back.
TEST_F(ReplayTest, KeysAreWrittenUnderThePassesInWhichTheGameGotThem) {
    startProgram(12345);
    tap(ENTER);
    passes(3); // passes 1 (the Enter's release is the game's) to 3
    tap(LEFT_ARROW);
    passes(6); // 4 to 9
    press(E);
    passes(1); // 10
    release(E);
    tap(UP_ARROW);
    passes(3); // 11 to 13
    tap(ESCAPE);
    passes(2); // 14 ends the game
    stopTumbra();
    std::vector<std::string> texts;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(replayFolder(), error)) {
        texts.push_back(contentsOf(entry.path()));
    }
    ASSERT_EQ(texts.size(), 1u);
    // The versions of the first lines are left out.
    const std::string& text = texts.front();
    EXPECT_EQ(text.substr(std::min(text.find("seed "), text.size())),
              "seed 12345\n"
              "start_level 1\n"
              "das_ms 167\n"
              "arr_ms 33\n"
              "ghost on\n"
              "1 -enter\n"
              "4 +left -left\n"
              "10 +e\n"
              "11 -e +up -up\n"
              "14 +escape\n"
              "end score 0 lines 0 level 1 passes 14\n");
}

// Beside the scores table: the replay of a game that enters the table is
// named by the table's own end time, and outlives the latest twenty others.
TEST_F(ReplayTest, TheReplayOfAGameInTheScoresTableIsKeptBesideIt) {
    startProgram(3);
    const auto playGame = [this](int points) {
        tap(ENTER);
        passes(2);
        if (points > 0) {
            send(EventScore(points, 1));
        }
        tap(ESCAPE);
        passes(2);
    };
    playGame(300);
    const ParsedScoreTable table = parseScoreTable(contentsOf(workDir / "data" / "tumbra" / "scores.tsv"));
    ASSERT_EQ(table.entries.size(), 1u) << table.problem;
    const std::string kept = table.entries.front().ended + "-300.tumbra-replay";
    EXPECT_TRUE(std::filesystem::exists(replayFolder() / kept));
    for (int game = 0; game < 24; ++game) {
        playGame(0);
    }
    stopTumbra();
    // The games took the seeds of the run in turn: the others kept are the
    // last twenty, even when several ended in the same second.
    GameSeeds runSeeds(3);
    std::vector<std::uint32_t> seeds;
    for (int game = 0; game < 25; ++game) {
        seeds.push_back(runSeeds.take());
    }
    std::set<std::uint32_t> keptSeeds;
    for (const auto& [name, replay] : savedReplays()) {
        keptSeeds.insert(replay.seed);
    }
    std::set<std::uint32_t> expected{seeds[0]};
    expected.insert(seeds.begin() + 5, seeds.end());
    EXPECT_EQ(keptSeeds, expected);
    EXPECT_EQ(savedReplays().count(kept), 1u);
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
    // Paused for good, with no key to come: it can never reach the end it
    // claims, and is not played through two billion passes to say so.
    Replay pausedForever = game;
    pausedForever.passes.resize(2);
    pausedForever.passes.push_back(
        {pausedForever.passes.back().pass + 1, {{ReplayEvent::Kind::KEY_PRESSED, P}}});
    pausedForever.end.passes = 2147483647;
    // Paused until a pass far away, then left to fall to the top.
    Replay pausedLong = pausedForever;
    pausedLong.passes.push_back({2000000000, {{ReplayEvent::Kind::KEY_PRESSED, P}}});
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
        {"paused for good", serialiseReplay(pausedForever), 1, "", "the replay ran out at pass 2147483647"},
        {"paused long", serialiseReplay(pausedLong), 1, "", "the game ended at pass 200000"},
        {"not a replay", "tumbra-replay 3\n", 2, "", "bad.tumbra-replay: line 1: "},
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
    ReplayPlayer player(game, ReplayPlayer::Purpose::WATCHING);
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
