#include "play/Grid.h"
#include "play/Queue.h"
#include "play/Tetronimo.h"
#include "play/Tile.h"
#include "rules/GameEvents.h"
#include "rules/PieceRules.h"
#include "support/GameTest.h"

#include <array>
#include <string>

namespace lx::test {
namespace {

// Games of the known seed 1: an I falls first, then J, T, Z, L, S and O.
class PanelsTest : public GameTest {
protected:
    void startGame(Key levelKey = NUM1) {
        startProgram(1);
        passes(1);
        tap(levelKey);
        tap(ENTER);
        passes(1);
    }

    Color colorAt(int x, int y) const {
        const DrawnCell* cell = FrameRecorder::cellAt(recorder.lastFrame(), x, y);
        return cell != nullptr ? cell->color : COLOR_NONE;
    }

    std::string heldPanel() const { return shown(57, 2, 10, 8); }
    std::string queuePanel() const { return shown(69, 2, 10, 28); }
};

TEST_F(PanelsTest, ScorePanelAfterClearingARowAtLevelThree) {
    startGame(NUM3);
    // The score's start announced the level to the piece too.
    const Tetronimo* piece = the<Tetronimo>("Tetronimo");
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getLevel(), 3);
    Grid* grid = the<Grid>("Grid");
    ASSERT_NE(grid, nullptr);
    // The I slams into the gap of the bottom row.
    placeTiles(*grid, GRID_ROWS - 1, {"ZZZZ....ZZ"});
    tap(UP_ARROW);
    passes(1);
    EXPECT_EQ(shown(5, 2, 21, 15),
              " ___________________ \n"
              "|_______SCORE_______|\n"
              "|                   |\n"
              "| Score:            |\n"
              "| 120               |\n"
              "|                   |\n"
              "| High Score:       |\n"
              "| 120               |\n"
              "|                   |\n"
              "| Level:            |\n"
              "| 3                 |\n"
              "|                   |\n"
              "| Lines:            |\n"
              "| 1                 |\n"
              "|___________________|\n");
    EXPECT_EQ(colorAt(5, 16), YELLOW);
    EXPECT_EQ(colorAt(7, 6), YELLOW);
}

TEST_F(PanelsTest, HeldPanelIsEmptyAtFirstThenShowsTheHeldPieceInItsColour) {
    startGame();
    EXPECT_EQ(heldPanel(),
              " ________ \n"
              "|__HELD__|\n"
              "|        |\n"
              "|        |\n"
              "|        |\n"
              "|        |\n"
              "|        |\n"
              "|________|\n");

    // Hold the I, lock the J, then swap the T for the I.
    tap(SPACE);
    tap(UP_ARROW);
    tap(SPACE);
    passes(1);
    EXPECT_EQ(heldPanel(),
              " ________ \n"
              "|__HELD__|\n"
              "|        |\n"
              "|        |\n"
              "|   []   |\n"
              "| [][][] |\n"
              "|        |\n"
              "|________|\n");
    EXPECT_EQ(colorAt(57, 3), CYAN);
    EXPECT_EQ(colorAt(59, 7), PURPLE);
}

TEST_F(PanelsTest, QueueAfterTheFirstHoldShowsTheFiveAfterTheNewPiece) {
    startGame();
    tap(SPACE);
    passes(1);
    // The J now falls; T, Z, L, S and O follow.
    EXPECT_EQ(queuePanel(),
              " ________ \n"
              "|__NEXT__|\n"
              "|        |\n"
              "|        |\n"
              "|   []   |\n"
              "| [][][] |\n"
              "|        |\n"
              "|        |\n"
              "|        |\n"
              "| [][]   |\n"
              "|   [][] |\n"
              "|        |\n"
              "|        |\n"
              "|  []    |\n"
              "|  []    |\n"
              "|  [][]  |\n"
              "|        |\n"
              "|        |\n"
              "|        |\n"
              "|   [][] |\n"
              "| [][]   |\n"
              "|        |\n"
              "|        |\n"
              "|        |\n"
              "|  [][]  |\n"
              "|  [][]  |\n"
              "|        |\n"
              "|________|\n");
    EXPECT_EQ(colorAt(69, 3), ORANGE);
    EXPECT_EQ(colorAt(78, 29), ORANGE);
    EXPECT_EQ(colorAt(71, 7), PURPLE);
    EXPECT_EQ(colorAt(73, 21), GREEN);
    EXPECT_EQ(colorAt(72, 26), YELLOW);
    EXPECT_EQ(colorAt(71, 11), RED);
}

// Each lock moves the queue up by one, however the piece went down: the piece
// that falls next is the one the panel showed first, and the new last preview
// is the fifth piece of the sequence.
TEST_F(PanelsTest, QueueMovesUpAtALockByGravityAndAtAHardDrop) {
    startGame(NUM0); // level 10: a row every step
    for (const bool hardDrop : {false, true}) {
        SCOPED_TRACE(hardDrop ? "hard drop" : "gravity");
        const Tetronimo& piece = *the<Tetronimo>("Tetronimo");
        const Queue& queue = *the<Queue>("Queue");
        std::array<int, QUEUE_LENGTH> before{};
        for (int k = 0; k < QUEUE_LENGTH; ++k) {
            before[static_cast<std::size_t>(k)] = queue.nextType(k);
        }
        const Tile* falling = piece.getTiles()[0];
        if (hardDrop) {
            tap(UP_ARROW);
        }
        for (int pass = 0; pass < 60 && piece.getTiles()[0] == falling; ++pass) {
            passes(1);
        }
        ASSERT_NE(piece.getTiles()[0], falling) << "the piece never locked";
        passes(1);

        EXPECT_EQ(piece.getTiles()[0]->getTileType(), before[0]);
        for (int k = 0; k + 1 < QUEUE_LENGTH; ++k) {
            EXPECT_EQ(queue.nextType(k), before[static_cast<std::size_t>(k) + 1]) << "slot " << k;
        }
        const int fifth = piece.getSequence().at(QUEUE_LENGTH - 1);
        EXPECT_EQ(queue.nextType(QUEUE_LENGTH - 1), fifth);
        // Its picture in the last place of the panel, centred on column 74.
        std::array<std::string, PREVIEW_ROWS> rows;
        previewRows(fifth, rows[0], rows[1], rows[2], rows[3]);
        std::string picture;
        for (const std::string& row : rows) {
            const std::size_t left = 4 - row.size() / 2;
            picture += std::string(left, ' ') + row + std::string(8 - left - row.size(), ' ') + "\n";
        }
        EXPECT_EQ(shown(70, 25, 8, PREVIEW_ROWS), picture);
    }
}

TEST_F(PanelsTest, PanelsOutliveATopOutAndGoWithTheGame) {
    startGame();
    send(EventLose());
    passes(1);
    EXPECT_EQ(countOfType("Queue"), 1);
    EXPECT_EQ(countOfType("HeldPiece"), 1);
    EXPECT_EQ(shown(69, 3, 10, 1), "|__NEXT__|\n");
    send(EventEnd());
    passes(1);
    EXPECT_EQ(countOfType("Queue"), 0);
    EXPECT_EQ(countOfType("HeldPiece"), 0);
    EXPECT_EQ(shown(57, 2, 22, 1), std::string(22, ' ') + "\n");
}

} // namespace
} // namespace lx::test
