/*
 * Checks how a falling piece comes into the world: which type a seed deals, where its four tiles
 * stand, what the log records and what a respawn swaps out. Expected deals come from a second
 * AdditiveRandom and PieceSequence run from the same seed, so both sides must draw in the same
 * order to stay equal. Tests that need a certain shape search for a seed that deals it first. The
 * fixture starts the engine before a piece is built, since building one also creates tiles and
 * panels in the world.
 */
#include "play/Tetronimo.h"

#include "play/HeldPiece.h"
#include "play/Queue.h"
#include "play/Tile.h"
#include "rules/PieceRules.h"
#include "support/GameTest.h"

#include <lumivex/world/WorldManager.h>

#include <gmock/gmock.h>

namespace lx::test {
namespace {

using ::testing::ElementsAre;

// The first piece a seed deals: the first entry of its first bag.
int firstPieceOf(unsigned int seed) {
    AdditiveRandom random(seed);
    PieceSequence sequence;
    // Makes the same opening call as the expected deal in the first test. Entry 0 is then read
    // without being taken off the sequence.
    sequence.fillBags(true, random);
    return sequence.at(0);
}

// Tries seeds 1, 2, 3 and so on until one deals the wanted type first. The search has no upper
// bound, so pieceType must be a type the bags contain; with another value the loop would not end.
unsigned int seedDealingFirst(int pieceType) {
    unsigned int seed = 1;
    while (firstPieceOf(seed) != pieceType) {
        ++seed;
    }
    return seed;
}

class TetronimoSpawnTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        startEngine();
    }

    // Keeps the order of getTiles(), so element 0 belongs to slot 0 and ElementsAre compares slot
    // by slot, not just the set of places.
    static std::vector<Vector> tilePositions(const Tetronimo& piece) {
        std::vector<Vector> positions;
        for (const Tile* tile : piece.getTiles()) {
            positions.push_back(tile->getPosition());
        }
        return positions;
    }
};

TEST_F(TetronimoSpawnTest, ConstructionDealsTheFirstPieceAndFillsTheQueueFromFourteenValues) {
    const unsigned int seed = 2026;
    AdditiveRandom random(seed);
    PieceSequence expected;
    expected.fillBags(true, random);

    auto* piece = new Tetronimo(seed);

    EXPECT_EQ(piece->getType(), "Tetronimo");
    EXPECT_EQ(piece->getSolidness(), INTANGIBLE);
    EXPECT_EQ(piece->getPosition(), Vector(43, 0.5f));
    EXPECT_EQ(piece->getAltitude(), 2);
    EXPECT_EQ(piece->getAnimation().getSprite(), nullptr);

    // Taking the first value brings the expected sequence level with the piece, whose constructor
    // has already dealt its own. From here entry i of both must match. The same generator is
    // passed on, so later draws continue from the state the opening fill left.
    const int first = expected.nextType(random);
    for (const Tile* tile : piece->getTiles()) {
        EXPECT_EQ(tile->getTileType(), first);
        EXPECT_EQ(tile->getSolidness(), INTANGIBLE);
    }
    for (int i = 0; i < SEQUENCE_LENGTH; ++i) {
        EXPECT_EQ(piece->getSequence().at(i), expected.at(i)) << "entry " << i;
    }
    // The queue shows the next five, the hold nothing yet.
    ASSERT_EQ(countOfType("Queue"), 1);
    ASSERT_EQ(countOfType("HeldPiece"), 1);
    // Place 0 is the piece after the falling one, which is why it is compared with expected.at(0)
    // only after the first value was taken.
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(piece->getQueue()->nextType(k), expected.at(k)) << "place " << k;
    }
    EXPECT_EQ(piece->getHeldPiece()->getHeldType(), 0);

    EXPECT_EQ(piece->getRotation(), 0);
    EXPECT_EQ(piece->getStepCounter(), 0);
    EXPECT_EQ(piece->getLevel(), 1);
    EXPECT_EQ(piece->getDropSpeed(), 1);
    EXPECT_FALSE(piece->isLanded());
    EXPECT_TRUE(piece->canHoldPiece());
    EXPECT_TRUE(piece->isGhostOn());
    EXPECT_EQ(piece->getHeldType(), 0);
    EXPECT_THAT(piece->getGhostTiles(), ::testing::Each(nullptr));
    // No ghost yet: the only tiles are the piece's four.
    EXPECT_EQ(countOfType("Tile"), 4);

    // The third bag follows straight on from the fourteen values drawn so far.
    for (int i = 1; i < BAG_SIZE; ++i) {
        // One value was taken above, so starting at 1 makes BAG_SIZE deals in all. Both sides must
        // step together, once per turn.
        expected.nextType(random);
        piece->nextType();
    }
    for (int i = 0; i < SEQUENCE_LENGTH; ++i) {
        EXPECT_EQ(piece->getSequence().at(i), expected.at(i)) << "third bag, entry " << i;
    }
}

TEST_F(TetronimoSpawnTest, TilesAreCreatedSlotBySlotWithTheirLogLines) {
    new Tetronimo(seedDealingFirst(T_PIECE));
    std::vector<std::string> creations;
    // Each slot gives two lines: the tile's own constructor logs first, then the piece names the
    // slot. The filter keeps log order, so the match also proves that slot 1 starts after slot 0
    // is finished.
    for (const std::string& line : logLines()) {
        const std::string message = messageOf(line);
        if (message.find("Creating tile") != std::string::npos) {
            creations.push_back(message);
        }
    }
    EXPECT_THAT(creations, ElementsAre("Tile::Tile(): Creating tile at (43.000000, 0.500000)",
                                       "Tetronimo::Tetronimo(): Creating tile 0 at (43.000000, 0.500000)",
                                       "Tile::Tile(): Creating tile at (41.000000, 0.500000)",
                                       "Tetronimo::Tetronimo(): Creating tile 1 at (41.000000, 0.500000)",
                                       "Tile::Tile(): Creating tile at (43.000000, -0.500000)",
                                       "Tetronimo::Tetronimo(): Creating tile 2 at (43.000000, -0.500000)",
                                       "Tile::Tile(): Creating tile at (45.000000, 0.500000)",
                                       "Tetronimo::Tetronimo(): Creating tile 3 at (45.000000, 0.500000)"));
    // The piece, its four tiles, then the hold and the queue panels.
    const ObjectList objects = WorldManager::getInstance().copyObjects();
    std::vector<std::string> types;
    for (int i = 0; i < objects.getCount(); ++i) {
        types.push_back(objects.at(i)->getType());
    }
    EXPECT_THAT(types, ElementsAre("Tetronimo", "Tile", "Tile", "Tile", "Tile", "HeldPiece", "Queue"));
}

TEST_F(TetronimoSpawnTest, NewPiecesStandAtTheSpawnPoint) {
    // Neighbouring tiles lie 2 apart in x, as a tile is two characters wide, and 1 apart in y.
    // Slot 0 stands on the spawn point (43, 0.5) for each shape tested here.
    const auto* lying = new Tetronimo(seedDealingFirst(I_PIECE));
    EXPECT_THAT(tilePositions(*lying),
                ElementsAre(Vector(43, 0.5f), Vector(41, 0.5f), Vector(45, 0.5f), Vector(47, 0.5f)));

    const auto* square = new Tetronimo(seedDealingFirst(O_PIECE));
    EXPECT_THAT(tilePositions(*square),
                ElementsAre(Vector(43, 0.5f), Vector(43, -0.5f), Vector(45, -0.5f), Vector(45, 0.5f)));
}

TEST_F(TetronimoSpawnTest, RespawnReplacesTheTilesAtTheSpawnPoint) {
    auto* piece = new Tetronimo(seedDealingFirst(S_PIECE));
    // The array is copied before the respawn replaces its contents. Afterwards these pointers are
    // compared but not dereferenced, as the old tiles may be gone.
    const std::array<Tile*, 4> old = piece->getTiles();
    piece->respawn(Z_PIECE);
    EXPECT_EQ(piece->getRotation(), 0);
    EXPECT_THAT(tilePositions(*piece),
                ElementsAre(Vector(43, 0.5f), Vector(41, -0.5f), Vector(43, -0.5f), Vector(45, 0.5f)));
    for (const Tile* tile : piece->getTiles()) {
        EXPECT_EQ(tile->getTileType(), Z_PIECE);
        EXPECT_EQ(tile->getSolidness(), INTANGIBLE);
    }
    // The world is searched only after a pass has run, which gives the removal of the old tiles
    // time to take effect.
    passes(1);
    for (const Object* object : objectsOfType("Tile")) {
        EXPECT_THAT(old, ::testing::Not(::testing::Contains(object)));
    }
}

} // namespace
} // namespace lx::test
