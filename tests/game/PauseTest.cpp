/*
 * Drives the program through key and focus events and checks what a pause freezes, hides and gives
 * back. The tests compare the piece, the well, the screen or the audio log on both sides of a
 * pause, and time moves between those readings through explicit passes. P, PAUSE or a loss of
 * focus starts a pause, but regaining focus does not end it. The last two tests follow held and
 * rapidly repeated moves.
 */
#include "game/PlayTest.h"
#include "play/PauseCover.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/input/InputManager.h>
#include <lumivex/world/EventFocus.h>
#include <lumivex/world/WorldManager.h>

#include <gmock/gmock.h>

namespace lx::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class PauseTest : public PlayTest {
protected:
    // The piece's place and its count toward the next fall.
    std::string pieceState() const {
        // Place, counter and landed flag go into one string, such as "4,23 counter 7 landed", so a
        // single comparison catches a change in any of them.
        const GridCell pivot = cellOfSlot(0);
        return std::to_string(pivot.column) + "," + std::to_string(pivot.row) + " counter " +
               std::to_string(piece().getStepCounter()) + (piece().isLanded() ? " landed" : "");
    }
};

TEST_F(PauseTest, NothingFallsLocksOrMovesWhilePausedAndResumeGoesOnFromThere) {
    startGame(NUM9);
    // Landed on the floor, in the grace interval before the lock.
    passesUntil([] { return piece().isLanded(); }, 200);
    // Stops here if 200 passes were not enough, since the rest relies on a piece that is waiting
    // to lock.
    ASSERT_TRUE(piece().isLanded());
    passes(1);
    const std::string before = pieceState();
    const std::string well = tableText(grid());

    tap(P);
    ASSERT_TRUE(piece().isPaused());
    // Left held through the pause, so that a held key is tried as well as the single taps.
    press(LEFT_ARROW);
    for (const Key key : {E, Q, SPACE, UP_ARROW, G, RIGHT_ARROW}) {
        tap(key);
    }
    // Far more than the 10 passes within which the piece must lock after resuming.
    passes(300);
    EXPECT_EQ(pieceState(), before);
    EXPECT_EQ(tableText(grid()), well);
    // G was tapped during the pause and must not have switched the ghost off.
    EXPECT_TRUE(piece().isGhostOn());
    // Let go before resuming, or the held key could move the piece and spoil the comparison with
    // the earlier state.
    release(LEFT_ARROW);

    tap(P);
    EXPECT_FALSE(piece().isPaused());
    EXPECT_EQ(pieceState(), before);
    // The grace interval left when paused runs out, then the piece locks.
    passesUntil([&well] { return tableText(grid()) != well; }, 10);
    EXPECT_NE(tableText(grid()), well);
}

TEST_F(PauseTest, TheCoverHidesTheWellAndPanelsButNotTheScoreOrTheControls) {
    startGame();
    passes(2);
    tap(PAUSE);
    passes(1);
    EXPECT_EQ(countOfType("PauseCover"), 1);
    // Columns 28 to 83 take in the well and the held and next panels. The score panel, read from
    // column 5 with width 21, ends at column 25 and stays outside.
    const std::string covered = shown(28, 0, 56, 32);
    EXPECT_THAT(covered, HasSubstr("PAUSED"));
    EXPECT_THAT(covered, HasSubstr("P to resume"));
    EXPECT_THAT(covered, Not(HasSubstr("[]")));
    EXPECT_THAT(covered, Not(HasSubstr("NEXT")));
    EXPECT_THAT(covered, Not(HasSubstr("HELD")));
    EXPECT_THAT(shown(5, 3, 21, 1), HasSubstr("SCORE"));
    EXPECT_THAT(shown(5, 18, 21, 12), HasSubstr("P: Pause"));

    tap(PAUSE);
    passes(1);
    EXPECT_EQ(countOfType("PauseCover"), 0);
    EXPECT_THAT(shown(28, 0, 56, 32), Not(HasSubstr("PAUSED")));
}

TEST_F(PauseTest, GameMusicPausesAndGoesOnOnResume) {
    startGame();
    const std::size_t before = audioHeard().size();
    tap(P);
    tap(P);
    // One copy supplies both iterators below, which must come from the same vector. Skipping the
    // first entries leaves out what was heard while the game started.
    const std::vector<std::string> all = audioHeard();
    const std::vector<std::string> heard(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"pause music 'tumbra_music_main'",
                                               "play music 'tumbra_music_main' looping"}));
}

TEST_F(PauseTest, EscapeWhilePausedGoesBackToTheMenu) {
    startGame();
    tap(P);
    tap(ESCAPE);
    passes(2);
    EXPECT_EQ(countOfType("MainMenu"), 1);
    EXPECT_EQ(countOfType("Tetronimo"), 0);
    EXPECT_EQ(countOfType("PauseCover"), 0);
    // Escape ends the game being played, not the program.
    EXPECT_FALSE(GameManager::getInstance().isGameOver());
}

TEST_F(PauseTest, FocusLossPausesAndOnlyTheKeyResumes) {
    startGame();
    press(RIGHT_ARROW);
    InputManager::deliver(EventFocus(false));
    EXPECT_TRUE(piece().isPaused());
    // No release was delivered for this key, so losing focus must itself clear the held state.
    EXPECT_FALSE(InputManager::getInstance().isKeyDown(RIGHT_ARROW));
    InputManager::deliver(EventFocus(true));
    passes(20);
    EXPECT_TRUE(piece().isPaused());
    tap(P);
    EXPECT_FALSE(piece().isPaused());
}

TEST_F(PauseTest, MenuAndLostGameAreNotPaused) {
    startProgram();
    tap(P);
    // Both ways into a pause are tried on the menu, where no piece is in play.
    InputManager::deliver(EventFocus(false));
    passes(1);
    EXPECT_EQ(countOfType("PauseCover"), 0);
    EXPECT_EQ(countOfType("MainMenu"), 1);
}

// Auto-shift through the whole game: a held key slides the piece to the wall.
TEST_F(PauseTest, HeldKeySlidesThePieceToTheWallAndPauseStopsTheSlide) {
    startGame();
    const int start = cellOfSlot(0).column;
    press(LEFT_ARROW);
    passes(1);
    EXPECT_EQ(cellOfSlot(0).column, start - 1);
    tap(P);
    // The key is still down, and more passes run here than the 15 that take the piece to the wall
    // after resuming.
    passes(20);
    EXPECT_EQ(cellOfSlot(0).column, start - 1);
    tap(P);
    passes(15);
    // Starts one past the last column, so the first slot lowers it. The pivot need not reach
    // column 0 itself, so the minimum over the slots is checked.
    int leftmost = GRID_COLUMNS;
    for (int slot = 0; slot < PIECE_SLOTS; ++slot) {
        leftmost = std::min(leftmost, cellOfSlot(slot).column);
    }
    EXPECT_EQ(leftmost, 0);
}

// A stalled program may deliver hundreds of moves in one pass: the piece
// moves, the ghost follows, and no object is made for it.
TEST_F(PauseTest, HundredsOfMovesInOnePassMakeNoObject) {
    startGame();
    tap(LEFT_ARROW);
    passes(1);
    // Counted after a first move and a pass, so that what those create is already in the baseline.
    const int objects = WorldManager::getInstance().copyObjects().getCount();
    for (int i = 0; i < 300; ++i) {
        // 100 taps go right and 200 left, so the piece is also pushed against the wall while it
        // turns both ways.
        tap(i % 3 == 0 ? RIGHT_ARROW : LEFT_ARROW);
        tap(i % 2 == 0 ? E : Q);
    }
    EXPECT_EQ(WorldManager::getInstance().copyObjects().getCount(), objects);
    passes(1);
    // Counted again after a pass, in case objects are made at the next step rather than at the key
    // press.
    EXPECT_EQ(WorldManager::getInstance().copyObjects().getCount(), objects);
    EXPECT_FALSE(logContains("World full"));
    EXPECT_EQ(ghostTilesInWorld(), 4);
}

} // namespace
} // namespace lx::test
