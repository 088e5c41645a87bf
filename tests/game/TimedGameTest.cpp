#include "game/PlayTest.h"
#include "play/ClearBanner.h"
#include "program/Program.h"
#include "program/ProgramFlow.h"
#include "rules/Bindings.h"
#include "rules/GameClock.h"
#include "rules/GameEvents.h"
#include "screens/InfoBox.h"
#include "screens/Score.h"

#include <string>
#include <vector>

namespace lx::test {
namespace {

// SPRINT and ULTRA played through the program: the menu's mode, the piece's
// fall, lock delay and T-spins, the panel's clock and end, the box's
// statistics and results.
class TimedGameTest : public PlayTest {
protected:
    // Starts the program and a game of `mode`, chosen on the menu with Right.
    void startMode(GameMode mode, unsigned int seed = 1) {
        startProgram(seed);
        if (HasFatalFailure()) {
            return;
        }
        for (GameMode shown = GameMode::CLASSIC; shown != mode; shown = nextMode(shown, 1)) {
            tap(RIGHT_ARROW);
        }
        tap(ENTER);
        ASSERT_NE(the<Tetronimo>("Tetronimo"), nullptr);
        ASSERT_EQ(piece().getMode(), mode);
    }

    static Key keyOf(Action action) { return Bindings().keyOf(action); }
    static GameNumbers numbers() { return the<Score>("Score")->getNumbers(); }
    static bool over() { return the<InfoBox>("InfoBox")->isGameLost(); }
    static bool lockedAt(int column, int row) { return grid().cellType(column, row) != EMPTY_TILE; }
};

TEST_F(TimedGameTest, APieceOnTheStackLocksAfterItsDelayWhichMovesRestartAtMostFifteenTimes) {
    startMode(GameMode::SPRINT);
    // Left alone on the floor, it locks on its fifteenth pass there.
    putPiece(T_PIECE, 4, 24);
    passes(LOCK_DELAY_PASSES - 1);
    EXPECT_FALSE(lockedAt(4, 24));
    passes(1);
    EXPECT_TRUE(lockedAt(4, 24));

    // Moved every pass, it stays: the first move finds it at a new lowest
    // row (it was put there, not dropped), fifteen more restart the count,
    // then the count runs out through the moves.
    putPiece(T_PIECE, 4, 22);
    int passesMoved = 0;
    while (!lockedAt(4, 22) && passesMoved < 100) {
        tap(passesMoved % 2 == 0 ? LEFT_ARROW : RIGHT_ARROW);
        passes(1);
        ++passesMoved;
    }
    EXPECT_EQ(passesMoved, 1 + LOCK_DELAY_RESETS + LOCK_DELAY_PASSES - 1);
}

TEST_F(TimedGameTest, ATurnIntoASlotWithThreeCornersTakenIsAFullTSpin) {
    startMode(GameMode::SPRINT);
    placeTiles(grid(), 22, {"IIIII.....", "IIII...III", "IIIII.IIII"});
    putPiece(T_PIECE, 5, 23, {1});
    tap(keyOf(Action::ROTATE_CW));
    tap(keyOf(Action::HARD_DROP));
    EXPECT_EQ(numbers().score, 1200);
    EXPECT_EQ(numbers().lines, 2);
    EXPECT_EQ(the<ClearBanner>("ClearBanner")->shownLines(),
              (std::vector<std::string>{"T-SPIN DOUBLE", "+1200"}));
}

TEST_F(TimedGameTest, ATFallenIntoASlotWithThreeCornersTakenIsNoTSpin) {
    startMode(GameMode::SPRINT);
    placeTiles(grid(), 22, {"IIIII.....", "IIIII..III", "IIIII.IIII"});
    putPiece(T_PIECE, 5, 22, {1});
    tap(keyOf(Action::HARD_DROP));
    // Two plain rows and a cell of hard drop.
    EXPECT_EQ(numbers().score, 302);
    EXPECT_EQ(numbers().lines, 2);
    EXPECT_EQ(the<ClearBanner>("ClearBanner")->shownLines(), (std::vector<std::string>{"DOUBLE", "+300"}));
}

TEST_F(TimedGameTest, SprintStopsItsClockAtTheFortiethRowAndShowsItsResults) {
    startMode(GameMode::SPRINT);
    passes(100);
    EXPECT_EQ(numbers().clockPasses, 100);
    // Nine lots of four rows, as the well tells them; then the last four.
    for (int lock = 0; lock < 9; ++lock) {
        send(EventScore(basePoints(4), 4));
    }
    EXPECT_FALSE(over());
    EXPECT_EQ(numbers().level, 4);
    passes(50);
    send(EventScore(basePoints(4), 4));
    EXPECT_TRUE(over());
    passes(20);
    EXPECT_EQ(numbers().clockPasses, 150) << "the clock stops with the game";
    EXPECT_EQ(numbers().sprintTime(), 150);
    const std::vector<std::string> shown = the<InfoBox>("InfoBox")->shownLines();
    ASSERT_GE(shown.size(), 6U);
    EXPECT_EQ(shown[0], "SPRINT COMPLETE!");
    EXPECT_EQ(shown[1], "Time      " + clockText(150));
    EXPECT_EQ(shown[4], "Lines          40");
    EXPECT_EQ(shown[5], "Clears   0/0/0/10");
}

TEST_F(TimedGameTest, UltraEndsWhenItsClockReachesTwoMinutesAndAPauseIsNotCounted) {
    startMode(GameMode::ULTRA);
    passes(1000);
    tap(keyOf(Action::PAUSE));
    passes(300);
    EXPECT_EQ(numbers().clockPasses, 1000);
    tap(keyOf(Action::PAUSE));
    const int played = passesUntil([] { return over(); }, ULTRA_TIME_PASSES);
    EXPECT_EQ(numbers().clockPasses, ULTRA_TIME_PASSES);
    EXPECT_EQ(1000 + played, ULTRA_TIME_PASSES);
    const std::vector<std::string> shown = the<InfoBox>("InfoBox")->shownLines();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], "TIME UP!");
    EXPECT_EQ(programFlow()->screen(), Screen::GAME_OVER);
}

TEST_F(TimedGameTest, TheBoxShowsLiveStatisticsInPlaceOfTheControls) {
    startMode(GameMode::ULTRA);
    // Before the first piece has come down.
    passes(CLOCK_PASSES_PER_MINUTE / 4);
    send(EventScore(basePoints(1), 1));
    const std::vector<std::string> shown = the<InfoBox>("InfoBox")->shownLines();
    const std::vector<std::string> expected{
        "Time      0:15.00",
        "Pieces          1",
        "Pieces/s     0.07",
        "Lines           1",
        "Lines/min     4.0",
        "Score/min     400",
        "",
        "ESC: To Menu",
    };
    EXPECT_EQ(shown, expected);
}

} // namespace
} // namespace lx::test
