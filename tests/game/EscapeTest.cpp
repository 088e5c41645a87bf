/*
 * Presses Escape during a game, on the menu that follows and after a top-out, and checks what the
 * key sets off. The fixture starts a game from the menu and then adds a listener that notes the
 * lose and end events in order. The audio record, the log, the last frame and the objects in the
 * world supply the rest of the evidence.
 */
#include "rules/GameEvents.h"
#include "screens/Score.h"
#include "support/GameTest.h"
#include "support/TestObjects.h"

#include <lumivex/core/GameManager.h>

#include <algorithm>

namespace lx::test {
namespace {

class EscapeTest : public GameTest {
protected:
    // Starts a game at level 3 and listens to the game events from then on.
    void startGameAtLevelThree() {
        startProgram(1);
        passes(1);
        // The level has to be chosen before Enter, which leaves the menu and starts the game.
        tap(NUM3);
        tap(ENTER);
        passes(1);
        auto* listener = new Recorder;
        listener->onEvent = [this](const Event& event) {
            // Other events are left out, so the tests can compare the whole list exactly.
            if (event.getType() == LOSE_EVENT || event.getType() == END_EVENT) {
                gameEvents.push_back(event.getType());
            }
        };
    }

    static void slamUntilTopOut() {
        // Drops pieces where they appear until none follows. The limit of 60 keeps a game that
        // never ends from looping forever, and the ASSERT then reports it.
        for (int piece = 0; piece < 60 && countOfType("Tetronimo") == 1; ++piece) {
            tap(UP_ARROW);
            passes(1);
        }
        ASSERT_EQ(countOfType("Tetronimo"), 0);
    }

    // What was played or stopped since `mark` entries of the audio record.
    std::vector<std::string> heardSince(std::size_t mark) const {
        // Copied first, so that both iterators below belong to the same vector. The mark must not
        // be greater than the record's present size.
        const std::vector<std::string> all = audioHeard();
        return {all.begin() + static_cast<std::ptrdiff_t>(mark), all.end()};
    }

    std::string screen() const { return FrameRecorder::screen(recorder.lastFrame()); }

    std::vector<std::string> gameEvents;
};

TEST_F(EscapeTest, DuringAGameItEndsTheGameAndTheNextMenuShowsTheHighScore) {
    startGameAtLevelThree();
    // At level 3 the 300 base points count as 360, which is the high score expected below.
    send(EventScore(300, 2));
    const std::size_t mark = audioHeard().size();
    tap(ESCAPE);
    passes(1);

    EXPECT_EQ(gameEvents, (std::vector<std::string>{"lose", "end"}));
    EXPECT_EQ(logLinesWith("Score::eventHandler(): ESCAPE pressed, ending game.").size(), 1U);
    EXPECT_EQ(heardSince(mark), (std::vector<std::string>{"stop music 'tumbra_music_main'",
                                                          "play music 'tumbra_music_title' looping"}));
    for (const char* gone : {"Tetronimo", "Grid", "Queue", "HeldPiece", "Tile"}) {
        EXPECT_EQ(countOfType(gone), 0) << gone;
    }
    EXPECT_EQ(countOfType("MainMenu"), 1);

    const Score* score = the<Score>("Score");
    ASSERT_NE(score, nullptr);
    EXPECT_FALSE(score->isActive());
    EXPECT_EQ(score->getScore(), 0);
    EXPECT_EQ(score->getLines(), 0);
    // Score and lines go back to 0, but the level stays.
    EXPECT_EQ(score->getLevel(), 3);
    EXPECT_EQ(score->getHighScore(), 360);
    // Both events came before the pass drew anything: no game-over text.
    EXPECT_EQ(screen().find("GAME OVER!!"), std::string::npos);
    EXPECT_EQ(shown(35, 29, 15, 1), "High Score: 360\n");
    EXPECT_FALSE(GameManager::getInstance().isGameOver());

    // On the menu Escape quits: the loop runs no further pass.
    tap(ESCAPE);
    // No pass is run before this check: the key is handled as soon as it is tapped.
    EXPECT_EQ(logLinesWith("Score::eventHandler(): ESCAPE pressed, quitting.").size(), 1U);
    EXPECT_TRUE(GameManager::getInstance().isGameOver());
    // passes() answers how many passes ran, so 0 means that the loop refused to go on.
    EXPECT_EQ(passes(1), 0);
}

TEST_F(EscapeTest, AfterATopOutItLosesAgainAndLetsTheGameOverTunePlayOn) {
    startGameAtLevelThree();
    slamUntilTopOut();
    EXPECT_NE(screen().find("GAME OVER!!"), std::string::npos);
    // The top-out has already sent a lose event, which would otherwise stand ahead of the two
    // expected here.
    gameEvents.clear();
    const std::size_t mark = audioHeard().size();
    tap(ESCAPE);
    passes(1);

    EXPECT_EQ(gameEvents, (std::vector<std::string>{"lose", "end"}));
    const std::vector<std::string> heard = heardSince(mark);
    // Counts single entries instead of comparing the whole list, so what else is played or stopped
    // does not matter here.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "stop music 'tumbra_music_main'"), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "stop music 'tumbra_music_gameover'"), 0);
    EXPECT_EQ(countOfType("MainMenu"), 1);
    EXPECT_EQ(countOfType("Tile"), 0);
    EXPECT_EQ(screen().find("GAME OVER!!"), std::string::npos);
    EXPECT_FALSE(GameManager::getInstance().isGameOver());
}

} // namespace
} // namespace lx::test
