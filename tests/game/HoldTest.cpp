/*
 * Checks holding a piece with Space: the first hold draws the next piece, later ones swap, and a
 * lock is needed between two holds. The piece's held type, the held piece object, the queue on
 * show and the sequence behind it each keep a part of this state, and the tests compare them so
 * that they cannot drift apart.
 */
#include "game/PlayTest.h"
#include "play/HeldPiece.h"
#include "play/Queue.h"

namespace lx::test {
namespace {

class HoldTest : public PlayTest {
protected:
    static int fallingType() { return piece().getTiles()[0]->getTileType(); }

    static std::vector<int> queueShown() {
        // These types come from the queue object, those of sequenceAhead from the sequence; equal
        // lists mean that the display has kept up.
        std::vector<int> types;
        for (int k = 0; k < QUEUE_LENGTH; ++k) {
            types.push_back(piece().getQueue()->nextType(k));
        }
        return types;
    }

    static std::vector<int> sequenceAhead() {
        std::vector<int> types;
        for (int k = 0; k < QUEUE_LENGTH; ++k) {
            types.push_back(piece().getSequence().at(k));
        }
        return types;
    }
};

TEST_F(HoldTest, FirstHoldTakesTheNextPieceSecondDoesNothingSwapAfterALock) {
    startGame();
    const int first = fallingType();
    const std::vector<int> ahead = sequenceAhead();
    ASSERT_EQ(queueShown(), ahead);

    // First hold: the next piece comes in and the queue moves on by one.
    tap(E);
    // The piece was turned just before, so the rotation of 0 below shows that a hold does not pass
    // the turn on.
    tap(SPACE);
    EXPECT_EQ(piece().getHeldType(), first);
    EXPECT_EQ(piece().getHeldPiece()->getHeldType(), first);
    EXPECT_EQ(fallingType(), ahead[0]);
    EXPECT_EQ(piece().getRotation(), 0);
    EXPECT_EQ(cellOfSlot(), (GridCell{5, -3}));
    EXPECT_EQ(queueShown(), sequenceAhead());
    EXPECT_EQ(queueShown()[0], ahead[1]);

    // Again before a lock: nothing at all.
    const std::array<Tile*, 4> tiles = piece().getTiles();
    // The tile pointers must stay the same too, so a refused hold may not even rebuild the piece.
    tap(SPACE);
    EXPECT_EQ(piece().getTiles(), tiles);
    EXPECT_EQ(piece().getHeldType(), first);
    EXPECT_EQ(queueShown(), sequenceAhead());

    // After a lock: the falling piece and the held one change places and the
    // queue stays.
    tap(UP_ARROW);
    const int second = fallingType();
    const std::vector<int> queueBeforeSwap = queueShown();
    tap(SPACE);
    EXPECT_EQ(fallingType(), first);
    EXPECT_EQ(piece().getHeldType(), second);
    EXPECT_EQ(piece().getHeldPiece()->getHeldType(), second);
    EXPECT_EQ(queueShown(), queueBeforeSwap);
    EXPECT_FALSE(piece().canHoldPiece());
}

TEST_F(HoldTest, HeldPieceKeepsTheCountAndTheLandingOfTheOneBefore) {
    startGame(NUM5);
    placeTiles(grid(), 20, {"LLLLLLLLL."});
    putPiece(O_PIECE, 4, 18);
    passesUntil([] { return piece().isLanded(); });
    const int counter = piece().getStepCounter();
    // A hold resets neither the landing flag nor the step counter, so it cannot be used to win a
    // new grace interval.
    tap(SPACE);
    EXPECT_TRUE(piece().isLanded());
    EXPECT_EQ(piece().getStepCounter(), counter);
}

} // namespace
} // namespace lx::test
