/*
 * Checks how the program moves between its screens and what a player's game leaves on disk when it
 * ends. The transition rules are first tested as plain functions of a screen and a happening, with
 * no engine running. The fixture's tests then start the program headless, drive it with keys or
 * the bot, and compare the flow's screen, the score table and the replay folder. A table entry
 * leads to its replay through the end time and score in the file name, so both must come from one
 * reading of the clock.
 */
#include "files/PlayerFiles.h"
#include "files/ReplayStore.h"
#include "files/ScoreStore.h"
#include "program/CommandLine.h"
#include "program/FlowScreens.h"
#include "program/Program.h"
#include "program/ProgramFlow.h"
#include "program/ReplayProgram.h"
#include "replays/Demo.h"
#include "screens/Score.h"
#include "support/Bot.h"
#include "support/GameTest.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/testing/EngineReset.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace lx::test {
namespace {

namespace fs = std::filesystem;
using Is = Screen;
using On = Happening;

// Each row goes through nextScreen for the screen that follows and endsPlayersGame for whether the
// game is entered at that moment. The two answers are separate: Escape leads to TITLE from both
// PAUSED and GAME_OVER, but ends a player's game only from PAUSED, since the TOP_OUT that led to
// GAME_OVER has already ended it.
TEST(FlowScreensTest, EachScreenMovesOnItsKeysAndEnds) {
    struct Row {
        Screen from;
        Happening what;
        Screen to;
        bool endsPlayersGame;
    };
    const Row rows[] = {
        {Is::TITLE, On::ENTER, Is::GAME, false},
        {Is::TITLE, On::H_KEY, Is::BEST_TEN, false},
        {Is::TITLE, On::O_KEY, Is::OPTIONS, false},
        {Is::TITLE, On::ESCAPE, Is::STOPPED, false},
        {Is::TITLE, On::OTHER_KEY, Is::TITLE, false},
        {Is::TITLE, On::IDLE, Is::DEMO, false},
        {Is::TITLE, On::CLOSED, Is::STOPPED, false},
        // Any key closes the table, Escape included, which then quits nothing.
        {Is::BEST_TEN, On::ESCAPE, Is::TITLE, false},
        {Is::BEST_TEN, On::ENTER, Is::TITLE, false},
        {Is::BEST_TEN, On::H_KEY, Is::TITLE, false},
        {Is::BEST_TEN, On::OTHER_KEY, Is::TITLE, false},
        {Is::BEST_TEN, On::IDLE, Is::BEST_TEN, false},
        {Is::BEST_TEN, On::CLOSED, Is::STOPPED, false},
        // The options have every key but Escape, which leaves them and quits nothing.
        {Is::OPTIONS, On::ENTER, Is::OPTIONS, false},
        {Is::OPTIONS, On::H_KEY, Is::OPTIONS, false},
        {Is::OPTIONS, On::OTHER_KEY, Is::OPTIONS, false},
        {Is::OPTIONS, On::IDLE, Is::OPTIONS, false},
        {Is::OPTIONS, On::ESCAPE, Is::TITLE, false},
        {Is::OPTIONS, On::CLOSED, Is::STOPPED, false},
        // Every end of a player's game enters it, once.
        {Is::GAME, On::ESCAPE, Is::TITLE, true},
        {Is::GAME, On::TOP_OUT, Is::GAME_OVER, true},
        {Is::GAME, On::CLOSED, Is::STOPPED, true},
        {Is::GAME, On::GAME_PAUSED, Is::PAUSED, false},
        {Is::GAME, On::ENTER, Is::GAME, false},
        {Is::GAME, On::H_KEY, Is::GAME, false},
        {Is::PAUSED, On::GAME_RESUMED, Is::GAME, false},
        {Is::PAUSED, On::OTHER_KEY, Is::PAUSED, false},
        {Is::PAUSED, On::ESCAPE, Is::TITLE, true},
        {Is::PAUSED, On::CLOSED, Is::STOPPED, true},
        {Is::GAME_OVER, On::ESCAPE, Is::TITLE, false},
        {Is::GAME_OVER, On::ENTER, Is::GAME_OVER, false},
        {Is::GAME_OVER, On::CLOSED, Is::STOPPED, false},
        // A demo's keys end it through the menu, which says so.
        {Is::DEMO, On::ESCAPE, Is::DEMO, false},
        {Is::DEMO, On::OTHER_KEY, Is::DEMO, false},
        {Is::DEMO, On::TOP_OUT, Is::DEMO, false},
        {Is::DEMO, On::DEMO_OVER, Is::TITLE, false},
        {Is::DEMO, On::CLOSED, Is::STOPPED, false},
        {Is::WATCHING, On::ENTER, Is::WATCHING, false},
        {Is::WATCHING, On::ESCAPE, Is::STOPPED, false},
        {Is::WATCHING, On::REPLAY_OVER, Is::WATCHED, false},
        {Is::WATCHED, On::OTHER_KEY, Is::WATCHED, false},
        {Is::WATCHED, On::ENTER, Is::STOPPED, false},
        {Is::WATCHED, On::ESCAPE, Is::STOPPED, false},
        {Is::CHECKING, On::ESCAPE, Is::CHECKING, false},
        {Is::CHECKING, On::REPLAY_OVER, Is::STOPPED, false},
        {Is::STOPPED, On::ENTER, Is::STOPPED, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(screenName(row.from)) + " on happening " +
                     std::to_string(static_cast<int>(row.what)));
        // Compared by name so that a failure prints the two screens as words.
        EXPECT_STREQ(screenName(nextScreen(row.from, row.what)), screenName(row.to));
        EXPECT_EQ(endsPlayersGame(row.from, row.what), row.endsPlayersGame);
    }
}

// Some helpers ask the running program, such as flow and scoreShown, and need startProgram first.
// Others, such as savedTable and verify, work from files and still serve after stopTumbra.
class ProgramFlowTest : public GameTest {
protected:
    static ProgramFlow& flow() { return *programFlow(); }

    // Rebuilds the path from the entry alone. A replay saved under another second or another score
    // is therefore not found, which is how the tests notice that the two disagree.
    static std::string replayPathOf(const ScoreEntry& entry) {
        return ReplayStore::defaultFolder() + "/" + ReplayStore::fileName(entry.ended, entry.score);
    }

    // No panel, or more than one, counts as 0, so a caller waiting for points keeps waiting while
    // no game is shown.
    static int scoreShown() {
        const std::vector<Object*> panels = objectsOfType("Score");
        return panels.size() == 1 ? static_cast<Score*>(panels.front())->getScore() : 0;
    }

    // The bot plays (games left or lost with no points enter no table) until
    // a game under way has scored.
    static void playUntilAGameScores() {
        Bot bot(21);
        // Both conditions must hold in the same pass: points still on show after the game is lost
        // do not end the loop, because the screen is then no longer GAME. The limit of 20000
        // passes keeps a bot that never scores from hanging the test, and the assertions below
        // tell the two ways out apart.
        for (int pass = 0; pass < 20000 && (flow().screen() != Is::GAME || scoreShown() == 0); ++pass) {
            bot.playPass();
        }
        ASSERT_EQ(flow().screen(), Is::GAME);
        ASSERT_GT(scoreShown(), 0);
    }

    static std::size_t replaysSaved() {
        std::size_t count = 0;
        // The iterator throws if the folder does not exist, so this is for use once a replay has
        // been saved.
        for (const auto& file : fs::directory_iterator(ReplayStore::defaultFolder())) {
            count += file.path().extension() == ReplayStore::EXTENSION ? 1U : 0U;
        }
        return count;
    }

    // The table as a fresh run reads it from disk.
    static std::vector<ScoreEntry> savedTable() {
        ScoreStore store(PlayerFiles::dataFolder());
        store.load();
        return store.entries();
    }

    static int verify(const std::string& replayFile) {
        // The replay's output goes to temporary files, which vanish when closed, so only the
        // status is left to judge.
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int status = runReplay(replayFile, true, out, err);
        std::fclose(out);
        std::fclose(err);
        return status;
    }
};

// The real program, headless: the flow follows the screens its keys reach.
TEST_F(ProgramFlowTest, TheFlowFollowsTheScreensThroughTheProgramsKeys) {
    startProgram(3);
    passes(1);
    struct Step {
        Key key;
        Screen after;
    };
    // Every step starts on the screen the one before it reached, so the order matters. NUM4 leaves
    // the title in place, P pauses and then resumes the same game, and Escape quits only at the
    // end, from TITLE.
    for (const Step& step :
         {Step{H, Is::BEST_TEN}, Step{ESCAPE, Is::TITLE}, Step{NUM4, Is::TITLE}, Step{ENTER, Is::GAME},
          Step{P, Is::PAUSED}, Step{P, Is::GAME}, Step{ESCAPE, Is::TITLE}, Step{H, Is::BEST_TEN},
          Step{ENTER, Is::TITLE}, Step{ESCAPE, Is::STOPPED}}) {
        SCOPED_TRACE(screenName(step.after));
        tap(step.key);
        passes(2);
        if (step.after != Is::STOPPED) {
            EXPECT_STREQ(screenName(flow().screen()), screenName(step.after));
            EXPECT_FALSE(GameManager::getInstance().isGameOver());
        }
    }
    EXPECT_TRUE(GameManager::getInstance().isGameOver()) << "Escape on the title quits";
    EXPECT_EQ(replaysSaved(), 1U) << "the game left with Escape";
}

// One reading of the clock names the table entry and the replay: a game that
// ends a tenth of a second before midnight keeps its replay beside its entry,
// however late the files are written.
TEST_F(ProgramFlowTest, AGameEndingJustBeforeMidnightKeepsItsReplayBesideItsEntry) {
    startProgram(5);
    using namespace std::chrono;
    const system_clock::time_point lastTenth =
        sys_days{year{2026} / December / 31} + hours(23) + minutes(59) + seconds(59) + milliseconds(900);
    playUntilAGameScores();
    int readings = 0;
    // Set only after the bot has played, so that readings counts just what the end of the game
    // asks for. The first reading gives 23:59:59.900 and a second would give 00:00:00.100 on the
    // next day, so a file named from a second reading would miss its entry.
    flow().setClock([&] { return lastTenth + milliseconds(200) * readings++; });
    tap(ESCAPE);
    passes(2);

    ASSERT_EQ(flow().scores()->entries().size(), 1U);
    const ScoreEntry entry = flow().scores()->entries().front();
    // The fraction is cut off, not rounded: 59.900 seconds stays 59.
    EXPECT_EQ(entry.ended, "2026-12-31T23:59:59Z");
    EXPECT_EQ(readings, 1);
    EXPECT_TRUE(fs::exists(replayPathOf(entry))) << replayPathOf(entry);

    // Looks the replay up as the demo does, from the table and the folder, so the pairing is also
    // tested without replayPathOf.
    const std::optional<Replay> shown = findDemoReplay(flow().scores(), ReplayStore::defaultFolder());
    ASSERT_TRUE(shown.has_value());
    // The demo shows the game itself: its numbers and its length.
    EXPECT_EQ(entry.seconds, shown->end.passes * GameManager::getInstance().getFrameTime() / 1000);
    EXPECT_EQ(shown->end.score, entry.score);
    EXPECT_EQ(shown->end.lines, entry.lines);
    EXPECT_EQ(shown->end.level, entry.level);
}

// A game cut short from outside is entered and saved as if left with Escape:
// its replay plays back to the same end.
TEST_F(ProgramFlowTest, AGameCutShortByACloseOrAStopSignalIsEnteredAndItsReplayVerifies) {
    struct Case {
        const char* name;
        std::function<void()> stop;
    };
    // std::raise returns only after the handler has run. startProgram must have installed one by
    // then, as the default action of either signal would end the test process itself.
    const Case cases[] = {
        {"window closed", [] { GameManager::getInstance().setGameOver(); }},
        {"SIGTERM", [] { std::raise(SIGTERM); }},
        {"SIGINT", [] { std::raise(SIGINT); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entries left by the case before would make the table longer than the single one asserted
        // below.
        fs::remove_all(PlayerFiles::dataFolder());
        EngineReset::freshHeadlessEngine(recorder);
        startProgram(11);
        playUntilAGameScores();
        c.stop();
        passes(1);
        ASSERT_TRUE(GameManager::getInstance().isGameOver());
        // Copied while the panel still stands in the world, before stopTumbra ends the program.
        const GameNumbers shown = the<Score>("Score")->getNumbers();
        stopTumbra();

        // Read back from disk after the stop, so an entry held only in memory would fail here.
        const std::vector<ScoreEntry> table = savedTable();
        ASSERT_EQ(table.size(), 1U);
        EXPECT_EQ(table.front().score, shown.score);
        EXPECT_EQ(table.front().startLevel, shown.startLevel);
        const std::string replay = replayPathOf(table.front());
        ASSERT_TRUE(fs::exists(replay)) << replay;
        EXPECT_EQ(verify(replay), EXIT_OK);
    }
}

// Stopped away from a game, the program enters nothing.
TEST_F(ProgramFlowTest, AStopOnTheMenuEntersNothing) {
    startProgram(2);
    passes(3);
    // No game has begun, so this is the table's TITLE and CLOSED row in the running program: it
    // stops without ending a player's game.
    stopTumbra();
    EXPECT_TRUE(savedTable().empty());
}

} // namespace
} // namespace lx::test
