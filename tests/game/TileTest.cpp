/*
 * Checks what a tile looks like for each type and how it answers the game's events. The type
 * decides colour, solidness and altitude at construction, and later whether a cleared line, a drop
 * or a lost game touches the tile. Most tests build tiles with new, pass an event straight to
 * eventHandler() and read the result, 1 for handled and 0 for ignored. Removal is looked for only
 * after a pass. The table-driven tests also count log lines, so a case added at a logged position
 * changes the expected counts.
 */
#include "play/Tile.h"

#include "play/TileColorManager.h"
#include "rules/GameEvents.h"
#include "support/GameTest.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/resources/Sprite.h>
#include <lumivex/testing/EngineReset.h>
#include <lumivex/world/EventStep.h>
#include <lumivex/world/WorldManager.h>

namespace lx::test {
namespace {

class TileTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        startEngine();
    }

    // The value -100 stands for "no sprite" and is kept apart from COLOR_NONE, which is a real
    // expected colour here.
    static Color shownColour(const Tile& tile) {
        const Sprite* sprite = tile.getAnimation().getSprite();
        return sprite == nullptr ? static_cast<Color>(-100) : sprite->getColor();
    }

    // Compares addresses without touching the tile, so it may be asked about one that has already
    // been deleted.
    static bool inWorld(const Tile* tile) {
        for (const Object* object : objectsOfType("Tile")) {
            if (object == tile) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(TileTest, EachTypeHasItsColourSolidnessAndAltitude) {
    struct Case {
        int type;
        Color color;
        bool ghost;
    };
    // Types 8 to 14 are the ghosts of 1 to 7, seven higher: 1 is cyan and 8 faded cyan. The last
    // three rows lie outside the known types and must fall back to COLOR_NONE while staying
    // passable.
    const Case cases[] = {
        {1, CYAN, false},        {2, YELLOW, false},      {3, BLUE, false},         {4, ORANGE, false},
        {5, PURPLE, false},      {6, GREEN, false},       {7, RED, false},          {8, FADED_CYAN, true},
        {9, FADED_YELLOW, true}, {10, FADED_BLUE, true},  {11, FADED_ORANGE, true}, {12, FADED_PURPLE, true},
        {13, FADED_GREEN, true}, {14, FADED_RED, true},   {-3, BLACK, false},       {-2, WHITE, false},
        {0, COLOR_NONE, false},  {15, COLOR_NONE, false}, {-1, COLOR_NONE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(tileColor(c.type), c.color);
        const auto* tile = new Tile({33, 3.5f}, c.type);
        EXPECT_EQ(tile->getType(), "Tile");
        EXPECT_EQ(tile->getTileType(), c.type);
        EXPECT_EQ(tile->getPosition(), Vector(33, 3.5f));
        EXPECT_EQ(tile->getSolidness(), c.ghost ? INTANGIBLE : PASSABLE);
        EXPECT_EQ(tile->getAltitude(), c.ghost ? 1 : 2);
        EXPECT_EQ(shownColour(*tile), c.color);
        // A cell two characters wide and one row tall, centred on the position.
        EXPECT_EQ(tile->getBox().corner, Vector(-1, -0.5f));
    }
    EXPECT_EQ(logLinesWith("Tile::Tile(): Creating tile at (33.000000, 3.500000)").size(), std::size(cases));
    // One copy per colour; the loaded sprite keeps its own colour.
    EXPECT_EQ(TileColorManager::getInstance().getCount(), 17);
    EXPECT_EQ(ResourceManager::getInstance().getSprite("tile")->getColor(), WHITE);
}

TEST_F(TileTest, TilesOfOneColourShareOneSpriteCopy) {
    const auto* first = new Tile({33, 3.5f}, S_PIECE);
    const auto* second = new Tile({35, 3.5f}, S_PIECE);
    const auto* other = new Tile({37, 3.5f}, Z_PIECE);
    EXPECT_EQ(first->getAnimation().getSprite(), second->getAnimation().getSprite());
    EXPECT_NE(first->getAnimation().getSprite(), other->getAnimation().getSprite());
    EXPECT_EQ(TileColorManager::getInstance().getCount(), 2);

    passes(1);
    // The second tile is centred on x = 35 and its box starts 1 to the left and half a row up, so
    // its "[" lands in column 34, row 3. The three tiles together fill columns 32 to 37, the six
    // read below.
    const DrawnCell* drawn = FrameRecorder::cellAt(recorder.lastFrame(), 34, 3);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->ch, '[');
    EXPECT_EQ(drawn->color, GREEN);
    EXPECT_EQ(shown(32, 3, 6, 1), "[][][]\n");
}

TEST_F(TileTest, WithoutTheTileSpriteATileShowsNothing) {
    // Replaces the engine that SetUp() started with a fresh one and starts just the managers used
    // here, so no "tile" sprite is loaded.
    EngineReset::freshHeadlessEngine(recorder);
    GameManager::getInstance().startUp();
    TileColorManager::getInstance().startUp();
    const auto* tile = new Tile({33, 3.5f}, I_PIECE);
    EXPECT_EQ(tile->getAnimation().getSprite(), nullptr);
    EXPECT_EQ(TileColorManager::getInstance().getCount(), 0);
    EXPECT_EQ(logLinesWith("Object::setSprite(): No such sprite 'tile'").size(), 1u);
    // A pass is run so that a tile without a sprite also goes through drawing.
    passes(1);
}

TEST_F(TileTest, ClearLineTakesTheTilesWithinATenthOfTheRowInDoublePrecision) {
    struct Case {
        const char* what;
        int type;
        float y;
        float lineY;
        bool cleared;
    };
    // As floats, 3.6f is about 3.5999999 and 3.4f about 3.4000001, so both fall just inside a
    // tenth of 3.5. Type 15 is cleared too: ghosts and the two wall types are what the event
    // spares, not everything outside the pieces.
    const Case cases[] = {
        {"on the row", T_PIECE, 3.5f, 3.5f, true},
        {"a tenth below", T_PIECE, 3.6f, 3.5f, true},
        {"a tenth above", T_PIECE, 3.4f, 3.5f, true},
        {"two tenths below", T_PIECE, 3.7f, 3.5f, false},
        {"two tenths above", T_PIECE, 3.3f, 3.5f, false},
        // 10.6f lies just over 10.6: in single precision 10.5f + 0.1f would take it.
        {"just past a tenth", T_PIECE, 10.6f, 10.5f, false},
        {"the row of no row", T_PIECE, -1.0f, NO_LINE, false},
        {"a type of no piece", 15, 3.5f, 3.5f, true},
        {"a ghost", T_PIECE + GHOST_OFFSET, 3.5f, 3.5f, false},
        {"a wall", WALL_TILE, 3.5f, 3.5f, false},
        {"an upper wall", UPPER_WALL_TILE, 3.5f, 3.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* tile = new Tile({33, c.y}, c.type);
        const EventClearLine clear(c.lineY);
        EXPECT_EQ(tile->eventHandler(&clear), c.cleared ? 1 : 0);
        // The handler's answer comes at once, but whether the tile has left the world is checked
        // after a pass.
        passes(1);
        EXPECT_EQ(inWorld(tile), !c.cleared);
        if (!c.cleared) {
            // Only a tile that survived may be scheduled here; a cleared one is already gone and
            // its pointer no longer valid.
            WorldManager::getInstance().scheduleDeletion(tile);
            passes(1);
        }
    }
    // Of all the cases only "a tenth below" stands at 3.6 and is cleared, hence one line. Row 3.5
    // is logged as the whole number 3.
    EXPECT_EQ(
        logLinesWith("Tile::eventHandler(): Clearing tile at (33.000000, 3.600000), which is at line y = 3")
            .size(),
        1u);
}

TEST_F(TileTest, LineDownMovesTheTilesAboveTheRowByOne) {
    struct Case {
        const char* what;
        int type;
        float y;
        float lineY;
        float after;
    };
    const Case cases[] = {
        {"one row above", J_PIECE, 2.5f, 3.5f, 3.5f},
        {"far above, above the window", J_PIECE, -0.5f, 20.5f, 0.5f},
        {"on the row", J_PIECE, 3.5f, 3.5f, 3.5f},
        {"below the row", J_PIECE, 4.5f, 3.5f, 4.5f},
        {"the row of no row", J_PIECE, -1.5f, NO_LINE, -1.5f},
        {"a ghost", J_PIECE + GHOST_OFFSET, 2.5f, 3.5f, 2.5f},
        {"a wall", WALL_TILE, 2.5f, 3.5f, 2.5f},
        {"an upper wall", UPPER_WALL_TILE, 2.5f, 3.5f, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* tile = new Tile({33, c.y}, c.type);
        const EventLineDown down(c.lineY);
        // The expected answer follows from the table: 1 if the position changes, else 0. Comparing
        // floats exactly works because halves have exact float values.
        EXPECT_EQ(tile->eventHandler(&down), c.after != c.y ? 1 : 0);
        EXPECT_EQ(tile->getPosition(), Vector(33, c.after));
        WorldManager::getInstance().scheduleDeletion(tile);
    }
    // Four cases start at y = 2.5, but the ghost and the two walls do not move, so one line
    // remains.
    EXPECT_EQ(logLinesWith("Tile::eventHandler(): Moving tile at (33.000000, 2.500000) down to "
                           "(33.000000, 3.500000), as it is above line y = 3")
                  .size(),
              1u);
}

TEST_F(TileTest, LoseTurnsPieceTilesNearTheTopMagentaAndKeepsThem) {
    // These two stand on either side of the limit: y = 4.0 still turns magenta, while 4.5 keeps
    // its orange.
    auto* atFour = new Tile({33, 4.0f}, L_PIECE);
    auto* below = new Tile({35, 4.5f}, L_PIECE);
    auto* aboveWindow = new Tile({37, -0.5f}, I_PIECE);
    auto* wall = new Tile({31, 1.5f}, WALL_TILE);
    auto* upperWall = new Tile({31, 0.5f}, UPPER_WALL_TILE);
    auto* ghost = new Tile({39, 2.0f}, L_PIECE + GHOST_OFFSET);
    const EventLose lose;
    for (Tile* tile : {atFour, below, aboveWindow, wall, upperWall, ghost}) {
        // The answer is 1 even from the walls, the ghost and the lower tile, whose colours do not
        // change, so it cannot tell which tiles were marked.
        EXPECT_EQ(tile->eventHandler(&lose), 1);
    }
    EXPECT_EQ(shownColour(*atFour), MAGENTA);
    EXPECT_EQ(shownColour(*aboveWindow), MAGENTA);
    EXPECT_EQ(shownColour(*below), ORANGE);
    EXPECT_EQ(shownColour(*wall), WHITE);
    EXPECT_EQ(shownColour(*upperWall), BLACK);
    EXPECT_EQ(shownColour(*ghost), FADED_ORANGE);
    const std::string marked =
        "Tile::eventHandler(): Tile at (33.000000, 4.000000) detected game over, marking for deletion.";
    EXPECT_EQ(logLinesWith(marked).size(), 1u);

    // A second "lose" (Escape after a top-out) leaves it magenta, in the world.
    EXPECT_EQ(atFour->eventHandler(&lose), 1);
    EXPECT_EQ(shownColour(*atFour), MAGENTA);
    EXPECT_EQ(logLinesWith(marked).size(), 2u);
    passes(1);
    EXPECT_TRUE(inWorld(atFour));
    // The tile at (33, 4.0) has its corner at (32, 3.5), which is drawn in row 3.
    const DrawnCell* drawn = FrameRecorder::cellAt(recorder.lastFrame(), 32, 3);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->color, MAGENTA);
}

TEST_F(TileTest, EndDismissesEveryTileAndOtherEventsAreIgnored) {
    std::vector<Tile*> tiles;
    // A piece, a ghost, both walls and two types of no piece: unlike a cleared line, the end of
    // the game spares none of them.
    for (const int type : {I_PIECE, Z_PIECE + GHOST_OFFSET, WALL_TILE, UPPER_WALL_TILE, 0, 15}) {
        tiles.push_back(new Tile({33, 10.5f}, type));
    }
    const EventStep step;
    const EventScore score(0, 0);
    const EventEnd end;
    for (Tile* tile : tiles) {
        // The ignored events are sent before EventEnd, while the tile has not yet been dismissed.
        EXPECT_EQ(tile->eventHandler(&step), 0);
        EXPECT_EQ(tile->eventHandler(&score), 0);
        EXPECT_EQ(tile->eventHandler(&end), 1);
    }
    passes(1);
    EXPECT_EQ(countOfType("Tile"), 0);
}

} // namespace
} // namespace lx::test
