#include "rules/GameEvents.h"

#include "game/PlayfieldSupport.h"
#include "play/Grid.h"
#include "play/Tetronimo.h"
#include "play/Tile.h"
#include "screens/Score.h"
#include "support/GameTest.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace lx::test {
namespace {

using ::testing::ElementsAre;

TEST(GameEventsTest, TypeNamesAndPlacedTileSlots) {
    AdditiveRandom random(1);
    EXPECT_EQ(EventTetronimoPlaced(random).getType(), "tetronimo_placed");
    EXPECT_EQ(EventClearLine(23.5f).getType(), "clear_line");
    EXPECT_EQ(EventLineDown(23.5f).getType(), "down_line");
    EXPECT_EQ(EventScore(300, 2).getType(), "score");
    EXPECT_EQ(EventLevel(4).getType(), "level");
    EXPECT_EQ(EventStart(7).getType(), "start");
    EXPECT_EQ(EventLose().getType(), "lose");
    EXPECT_EQ(EventEnd().getType(), "end");

    // The tiles of a placement keep their slots.
    EventTetronimoPlaced placed(random);
    EXPECT_THAT(placed.getTiles(), ::testing::Each(nullptr));
    auto* marker = reinterpret_cast<Tile*>(&placed);
    placed.setTile(2, marker);
    EXPECT_THAT(placed.getTiles(), ElementsAre(nullptr, nullptr, marker, nullptr));
}

TEST(GameEventsTest, BasePointsByRowsCleared) {
    const std::pair<int, int> cases[] = {{0, 0},    {1, 100}, {2, 300}, {3, 500},
                                         {4, 1000}, {5, -1},  {-1, -1}, {100, -1}};
    for (const auto& [rows, points] : cases) {
        EXPECT_EQ(basePoints(rows), points) << rows << " rows";
    }
}

class GameEventsDeliveryTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        startEngine();
    }
};

// Each payload reaches its receivers as sent: points and rows are not
// swapped, the levels are the ones asked for, the rows are where they are.
TEST_F(GameEventsDeliveryTest, PayloadsReachTheirReceivers) {
    auto* score = new Score;
    auto* piece = new Tetronimo;
    new Tile(Vector(33, 23.5f), J_PIECE);
    const auto* above = new Tile(Vector(35, 20.5f), J_PIECE);

    send(EventStart(7));
    EXPECT_EQ(score->getLevel(), 7);
    EXPECT_EQ(piece->getLevel(), 7) << "the level the score panel sends on start";
    send(EventLevel(4));
    EXPECT_EQ(piece->getLevel(), 4);
    send(EventScore(300, 2));
    EXPECT_EQ(score->getScore(), 480) << "300 base points at level 7";
    EXPECT_EQ(score->getLines(), 2);

    send(EventClearLine(23.5f));
    send(EventLineDown(23.5f));
    send(EventLineDown(-1.0f));
    passes(1);
    // The piece's four tiles and its ghost's stay.
    EXPECT_EQ(countOfType("Tile"), 1 + 2 * PIECE_SLOTS) << "the tile in the row was cleared";
    EXPECT_EQ(above->getPosition().y, 21.5f);
}

TEST_F(GameEventsDeliveryTest, LockSendsClearsThenDropsThenScoreThenLose) {
    auto* grid = new Grid;
    auto* listener = new EventListener(&audio);
    // Rows 0 and 1 lack only column 0; a vertical I from row -2 fills it.
    placeTiles(*grid, 0, {".TTTTTTTTT", ".SSSSSSSSS"});
    const std::vector<Object*> placed = objectsOfType("Tile");
    const auto* rowZero =
        static_cast<const Tile*>(*std::find_if(placed.begin(), placed.end(), [](Object* tile) {
            return static_cast<Tile*>(tile)->getTileType() == T_PIECE;
        }));
    ASSERT_EQ(rowZero->getPosition().y, 3.5f);
    lockPiece(*grid, I_PIECE, {{0, -1}, {0, -2}, {0, 0}, {0, 1}});

    // Both rows go before anything moves; the two tiles above the well come
    // down into rows 0 and 1, so the top row is taken.
    EXPECT_THAT(listener->notes,
                ElementsAre("clear_line 3.5 (audio 0)", "clear_line 4.5 (audio 0)", "down_line 3.5 (audio 0)",
                            "down_line 4.5 (audio 0)", "score 300 2 (audio 0)", "lose (audio 0)",
                            "tetronimo_placed (audio 3)"));
    EXPECT_EQ(tableText(*grid), tablePicture({{0, "I........."}, {1, "I........."}}));
    // A cleared tile goes on receiving events until the world removes it: it
    // moved down with the second row's drop.
    EXPECT_EQ(rowZero->getPosition().y, 4.5f);
    passes(1);
    EXPECT_EQ(tilesInWell(*grid), tableText(*grid));
    EXPECT_EQ(countOfType("Tile"), 68 + 2);
}

TEST_F(GameEventsDeliveryTest, NextPiecesTilesMoveDownWithTheClearedRows) {
    auto* piece = new Tetronimo(3);
    auto* grid = new Grid;
    piece->setGrid(grid);
    // An I piece lying at the spawn point, dropped into the gap of a row.
    piece->respawn(I_PIECE);
    placeTiles(*grid, 24, {"ZZZZ....ZZ"});
    const int nextType = piece->getSequence().at(0);
    tap(UP_ARROW);

    EXPECT_EQ(tableText(*grid), tablePicture({}));
    const std::array<Tile*, 4>& next = piece->getTiles();
    for (int slot = 0; slot < PIECE_SLOTS; ++slot) {
        const Tile* tile = next[static_cast<std::size_t>(slot)];
        const lx::Vector spawned = Tetronimo::spawnPoint() + lx::Vector(2.0f * shapeOffset(slot, nextType).x,
                                                                        shapeOffset(slot, nextType).y);
        EXPECT_EQ(tile->getTileType(), nextType);
        // One row cleared: the new piece stands one row lower than it spawned.
        EXPECT_EQ(tile->getPosition(), spawned + lx::Vector(0, 1)) << "slot " << slot;
    }
}

} // namespace
} // namespace lx::test
