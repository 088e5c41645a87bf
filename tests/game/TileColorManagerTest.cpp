/*
 * Checks the table that hands out one animation per colour, each with a recoloured copy of the
 * caller's sprite. A lookup goes by colour within the current palette: a hit returns the existing
 * entry, while a miss copies the sprite and shares or replaces its frames. The manager is a single
 * shared instance, so the fixture sets up the engine, opens the log and starts the manager before
 * each test. Source sprites belong to the tests and have to stay alive while entries that share
 * their frames are in use.
 */
#include "play/TileColorManager.h"

#include "support/EngineTest.h"

#include <lumivex/resources/Frame.h>
#include <lumivex/resources/Sprite.h>

#include <type_traits>

namespace lx::test {
namespace {

// Checked at compile time: a copied or moved manager would be a second table beside the one
// getInstance() returns.
static_assert(!std::is_copy_constructible_v<TileColorManager>);
static_assert(!std::is_move_constructible_v<TileColorManager>);

// A sprite as the loader makes it: `frames` frames of "[]", white.
std::unique_ptr<Sprite> tileSprite(int frames, const std::string& label = "tile") {
    auto sprite = std::make_unique<Sprite>(frames);
    sprite->setWidth(2);
    sprite->setHeight(1);
    sprite->setSlowdown(4);
    sprite->setLabel(label);
    sprite->setTransparency('~');
    for (int i = 0; i < frames; ++i) {
        sprite->pushFrame(Frame(2, 1, "[]"));
    }
    return sprite;
}

// The sprite goes in before the index because setIndex() checks the index against the sprite's
// frames; with three frames, 2 is the highest valid one.
Animation showing(Sprite* sprite, int index = 0, int slowdownCount = 0) {
    Animation animation;
    animation.setSprite(sprite);
    animation.setIndex(index);
    animation.setSlowdownCount(slowdownCount);
    return animation;
}

class TileColorManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The log is opened before the manager starts, so that the start-up line is there to be
        // counted.
        startLog();
        ASSERT_EQ(colours().startUp(), 0);
    }

    static TileColorManager& colours() { return TileColorManager::getInstance(); }
};

TEST_F(TileColorManagerTest, StartsAndShutsDownWithItsOwnLines) {
    EXPECT_EQ(colours().getType(), "TileColor");
    EXPECT_TRUE(colours().isStarted());
    EXPECT_EQ(colours().getCount(), 0);
    const auto source = tileSprite(1);
    ASSERT_NE(colours().getTileAnimation(RED, showing(source.get())), nullptr);
    EXPECT_EQ(colours().getCount(), 1);

    colours().shutDown();
    EXPECT_FALSE(colours().isStarted());
    EXPECT_EQ(colours().getCount(), 0);
    EXPECT_EQ(logLinesWith("TileColor::startUp()").size(), 1u);
    EXPECT_EQ(logLinesWith("TileColor::shutDown()").size(), 1u);
    // The frames were the source's: it still has them after the copies went.
    ASSERT_NE(source->getFrame(0), nullptr);
    // Reading the text after shutDown() shows that dropping an entry leaves the frames it shared
    // with its source alone.
    EXPECT_EQ(source->getFrame(0)->getString(), "[]");
}

TEST_F(TileColorManagerTest, OneRecolouredCopyPerColourSharingTheSourcesFrames) {
    const auto source = tileSprite(3);
    // Index 2 and slowdown count 3 differ from the helper's defaults of 0, so the checks below can
    // tell that the caller's values were carried over.
    const Animation* red = colours().getTileAnimation(RED, showing(source.get(), 2, 3));
    ASSERT_NE(red, nullptr);
    const Sprite* copy = red->getSprite();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source.get());
    EXPECT_EQ(copy->getColor(), RED);
    EXPECT_EQ(source->getColor(), WHITE) << "the loaded sprite was recoloured";
    EXPECT_EQ(copy->getWidth(), 2);
    EXPECT_EQ(copy->getHeight(), 1);
    EXPECT_EQ(copy->getFrameCount(), 3);
    EXPECT_EQ(copy->getMaxFrameCount(), 3);
    EXPECT_EQ(copy->getSlowdown(), 4);
    EXPECT_EQ(copy->getLabel(), "tile");
    EXPECT_EQ(copy->getTransparency(), '~');
    // Compares addresses, not text: the copy has to point at the very same frame.
    EXPECT_EQ(copy->getFrame(1), source->getFrame(1)) << "frames were duplicated";
    EXPECT_EQ(red->getIndex(), 2);
    EXPECT_EQ(red->getSlowdownCount(), 3);

    // The same colour again is the same entry, whatever the caller shows;
    // index and slowdown stay the first caller's.
    const auto other = tileSprite(1, "other");
    // Neither call may alter the entry: the first offers index 0 instead of 2, the second another
    // sprite with one frame and another label.
    EXPECT_EQ(colours().getTileAnimation(RED, showing(source.get(), 0, 0)), red);
    EXPECT_EQ(colours().getTileAnimation(RED, showing(other.get())), red);
    EXPECT_EQ(red->getIndex(), 2);
    EXPECT_EQ(colours().getCount(), 1);

    const Animation* faded = colours().getTileAnimation(FADED_RED, showing(source.get()));
    ASSERT_NE(faded, nullptr);
    EXPECT_NE(faded, red);
    EXPECT_EQ(faded->getSprite()->getColor(), FADED_RED);
    EXPECT_EQ(colours().getCount(), 2);
}

TEST_F(TileColorManagerTest, TwentyColoursFillTheTable) {
    const auto source = tileSprite(1);
    // The first twenty colour values, from COLOR_NONE up.
    std::vector<const Animation*> made;
    // Entry i of `made` holds colour COLOR_NONE + i. That is why GREEN is looked up below at GREEN
    // + 1, which holds with COLOR_NONE at -1.
    for (int value = COLOR_NONE; value < COLOR_NONE + MAX_TILE_COLORS; ++value) {
        made.push_back(colours().getTileAnimation(static_cast<Color>(value), showing(source.get())));
        ASSERT_NE(made.back(), nullptr) << "colour " << value;
    }
    EXPECT_EQ(colours().getCount(), MAX_TILE_COLORS);
    const std::string full = "TileColor::getTileAnimation(): Cannot load more tile colors.";
    EXPECT_TRUE(logLinesWith(full).empty());

    // The loop stopped one short of this value, so it is the first colour without an entry. Both
    // requests must fail and each must log its own line, hence the count of 2.
    const auto last = static_cast<Color>(COLOR_NONE + MAX_TILE_COLORS);
    EXPECT_EQ(colours().getTileAnimation(last, showing(source.get())), nullptr);
    EXPECT_EQ(colours().getTileAnimation(last, showing(source.get())), nullptr);
    EXPECT_EQ(logLinesWith(full).size(), 2u);
    // Colours in the table are still found.
    EXPECT_EQ(colours().getTileAnimation(GREEN, showing(source.get())), made[GREEN + 1]);
    EXPECT_EQ(colours().getCount(), MAX_TILE_COLORS);
}

TEST_F(TileColorManagerTest, InvalidFrameIndexStartsTheEntryAtFrameZero) {
    const auto three = tileSprite(3);
    const auto one = tileSprite(1);
    Animation stale = showing(three.get(), 2);
    // Changing the sprite leaves the index as it was, so the animation now asks for frame 2 of a
    // sprite whose one frame is 0. The manager must still make an entry, starting at frame 0.
    stale.setSprite(one.get());
    const Animation* blue = colours().getTileAnimation(BLUE, stale);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->getIndex(), 0);
    EXPECT_EQ(logLinesWith("Animation::setIndex(): Invalid index 2.").size(), 1u);
}

TEST_F(TileColorManagerTest, CallerWithoutASpriteGetsNothingAndMakesNoEntry) {
    EXPECT_EQ(colours().getTileAnimation(CYAN, Animation()), nullptr);
    EXPECT_EQ(colours().getCount(), 0);
    // A colour already made is found whatever the caller shows.
    const auto source = tileSprite(1);
    const Animation* cyan = colours().getTileAnimation(CYAN, showing(source.get()));
    // The colour is looked up before the caller's sprite matters, so an empty animation still gets
    // the entry made a line earlier.
    EXPECT_EQ(colours().getTileAnimation(CYAN, Animation()), cyan);
}

// Tiles still show the entries of a palette left behind until they are next
// drawn: those entries stay, and coming back finds them again.
TEST_F(TileColorManagerTest, EachPaletteKeepsItsOwnEntriesAndShapesDrawTheirOwnCharacters) {
    const auto source = tileSprite(1);
    const Animation* classicRed = colours().getTileAnimation(RED, showing(source.get()));
    ASSERT_NE(classicRed, nullptr);

    // The count is that of the current palette: 0 here although classic red still exists, and 1
    // again after the switch back.
    colours().setPalette(Palette::SHAPES);
    EXPECT_EQ(colours().getCount(), 0);
    const Animation* shapesRed = colours().getTileAnimation(RED, showing(source.get()));
    ASSERT_NE(shapesRed, nullptr);
    EXPECT_NE(shapesRed, classicRed);
    // The Z piece's own characters, in a frame of the copy's own.
    ASSERT_NE(shapesRed->getSprite()->getFrame(0), nullptr);
    // The literal is two backslashes once its escapes are read, the same width as the "[]" it
    // replaces.
    EXPECT_EQ(shapesRed->getSprite()->getFrame(0)->getString(), "\\\\");
    EXPECT_EQ(shapesRed->getSprite()->getColor(), RED);
    EXPECT_EQ(classicRed->getSprite()->getFrame(0)->getString(), "[]");
    // Colours of no piece keep the sprite's characters.
    const Animation* wall = colours().getTileAnimation(WHITE, showing(source.get()));
    // White belongs to no piece, so its copy shares the source's frame even under SHAPES.
    EXPECT_EQ(wall->getSprite()->getFrame(0), source->getFrame(0));

    colours().setPalette(Palette::CLASSIC);
    EXPECT_EQ(colours().getCount(), 1);
    EXPECT_EQ(colours().getTileAnimation(RED, showing(source.get())), classicRed);
    // One change to SHAPES and one back to CLASSIC; the palette in force at the start is not
    // counted.
    EXPECT_EQ(colours().getPaletteChanges(), 2);
}

} // namespace
} // namespace lx::test
