/*
 * Checks how text frames and sprites turn into drawn cells, and how an object takes on a sprite.
 * Each test draws through Frame, Sprite or Object, then compares the return value with the cells
 * the recorder caught and, for skips and refusals, with lines in the log. Cells from successive
 * draws pile up in the recorder, so a test either clears it between draws or counts on the earlier
 * cells still being there.
 */
#include "support/EngineTest.h"
#include "support/LogLevelOverride.h"

#include <lumivex/resources/Frame.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/resources/Sprite.h>
#include <lumivex/world/Object.h>

#include <gmock/gmock.h>

namespace lx::test {
namespace {

using ::testing::ElementsAre;

class SpriteTest : public EngineTest {
protected:
    // The base set-up runs first because this override replaces it. The log is started for each
    // test, since logLinesWith() is how skipped cells and refused draws are checked.
    void SetUp() override {
        EngineTest::SetUp();
        startLog();
    }

    const std::vector<DrawnCell>& drawn() const { return recorder.currentFrame(); }
};

TEST_F(SpriteTest, FrameIsCentredOnThePositionInHalfCells) {
    // The top left cell is the position less half the size: 10 - 3/2 = 8.5 and 5 - 2/2 = 4. The
    // string fills the frame row by row, so 'd' starts the second row at y = 5.
    const Frame frame(3, 2, "abcdef");
    ASSERT_EQ(frame.draw(Vector(10, 5), RED, '\0'), 0);
    EXPECT_THAT(drawn(), ElementsAre(DrawnCell{{8.5f, 4.0f}, 'a', RED}, DrawnCell{{9.5f, 4.0f}, 'b', RED},
                                     DrawnCell{{10.5f, 4.0f}, 'c', RED}, DrawnCell{{8.5f, 5.0f}, 'd', RED},
                                     DrawnCell{{9.5f, 5.0f}, 'e', RED}, DrawnCell{{10.5f, 5.0f}, 'f', RED}));
    EXPECT_EQ(FrameRecorder::region(drawn(), 8, 4, 3, 2), "abc\ndef\n");
}

TEST_F(SpriteTest, TransparentCellsAreSkippedAndSpacesAreDrawn) {
    const Frame frame(3, 1, "#A#");
    {
        // The skip messages are expected with the log level at 3, so the override has to be alive
        // during the draw. The scope ends it before the other draws.
        const LogLevelOverride tracing(3);
        ASSERT_EQ(frame.draw(Vector(10, 5), GREEN, '#'), 0);
    }
    EXPECT_THAT(drawn(), ElementsAre(DrawnCell{{9.5f, 4.5f}, 'A', GREEN}));
    EXPECT_EQ(logLinesWith("Frame::draw(): Skipping transparent char at frame (x,y)=(0,0)").size(), 1u);
    EXPECT_EQ(logLinesWith("Frame::draw(): Skipping transparent char at frame (x,y)=(2,0)").size(), 1u);
    EXPECT_EQ(logLinesWith("Transparent char='#', frame char='#'").size(), 2u);

    recorder.clear();
    const Frame spaced(3, 1, " A ");
    ASSERT_EQ(spaced.draw(Vector(10, 5), GREEN, '\0'), 0);
    EXPECT_EQ(drawn().size(), 3u);
    EXPECT_EQ(drawn().front().ch, ' ');

    recorder.clear();
    ASSERT_EQ(frame.draw(Vector(10, 5), GREEN, '\0'), 0); // 0: every character drawn
    EXPECT_EQ(drawn().size(), 3u);
}

TEST_F(SpriteTest, EmptyFrameDrawsNothing) {
    EXPECT_EQ(Frame().draw(Vector(1, 1), WHITE, '\0'), -1);
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(logLinesWith("Frame::draw(): No frame string.").size(), 1u);

    // Characters 4 and 5 are missing from the second row. Unlike the frame with no string, this
    // still returns 0, and the two cells read back as blanks.
    const Frame shortOfCharacters(3, 2, "abcd"); // made by hand, two characters short
    EXPECT_EQ(shortOfCharacters.draw(Vector(10, 5), WHITE, '\0'), 0);
    EXPECT_EQ(FrameRecorder::region(drawn(), 8, 4, 3, 2), "abc\nd  \n");
}

TEST_F(SpriteTest, SpriteDrawsItsFrameInItsColourAndRefusesFramesOutOfRange) {
    Sprite sprite(2);
    sprite.setWidth(1);
    sprite.setHeight(1);
    sprite.setColor(MAGENTA);
    sprite.setTransparency('.');
    ASSERT_EQ(sprite.pushFrame(Frame(1, 1, "x")), 0);
    ASSERT_EQ(sprite.pushFrame(Frame(1, 1, ".")), 0);
    EXPECT_EQ(sprite.pushFrame(Frame(1, 1, "z")), -1);
    EXPECT_EQ(sprite.getFrameCount(), 2);

    EXPECT_EQ(sprite.draw(0, Vector(4, 4)), 0);
    EXPECT_THAT(drawn(), ElementsAre(DrawnCell{{3.5f, 3.5f}, 'x', MAGENTA}));
    // A frame with nothing visible is still a success, so 0 here differs from the -1 for a bad
    // index. The cell count stays at 1, left from frame 0.
    EXPECT_EQ(sprite.draw(1, Vector(4, 4)), 0); // all transparent
    EXPECT_EQ(drawn().size(), 1u);
    EXPECT_EQ(sprite.draw(2, Vector(4, 4)), -1);
    EXPECT_EQ(sprite.draw(-1, Vector(4, 4)), -1);
    EXPECT_EQ(drawn().size(), 1u);
    EXPECT_EQ(logLinesWith("Sprite::draw(): Frame number 2 out of range.").size(), 1u);
    EXPECT_EQ(logLinesWith("Sprite::draw(): Frame number -1 out of range.").size(), 1u);
}

TEST_F(SpriteTest, CopyOfASpriteSharesItsFramesAndOutlivesNothing) {
    auto original = std::make_unique<Sprite>(1);
    original->setWidth(1);
    original->setHeight(1);
    original->pushFrame(Frame(1, 1, "q"));
    {
        Sprite copy(*original);
        copy.setColor(BLUE);
        // Both sprites give the same frame, not two equal ones, while the colour belongs to each:
        // blue on the copy leaves the original white.
        EXPECT_EQ(copy.getFrame(0), original->getFrame(0));
        EXPECT_EQ(copy.draw(0, Vector(1, 1)), 0);
    }                                                   // the copy releases nothing...
    EXPECT_EQ(original->getFrame(0)->getString(), "q"); // ...so the original still draws
    EXPECT_EQ(original->getColor(), WHITE);
}

TEST_F(SpriteTest, SetSpriteFitsTheBoxAndStartsAtFrameZero) {
    ResourceManager& resources = ResourceManager::getInstance();
    // The four rows of text make two frames, each 3 wide and 2 high, so frame zero is "abc" over
    // "def".
    writeFile("block.txt", "2\n3\n2\n1\nred\nabc\ndef\nghi\njkl");
    ASSERT_EQ(resources.loadSprite("block.txt", "block"), 0);

    auto* object = new Object;
    object->getAnimation().setSlowdownCount(7);
    object->setPosition(Vector(20, 10));
    ASSERT_EQ(object->setSprite("block"), 0);
    const Box& box = object->getBox();
    // The corner is relative to the object: -3/2 and -2/2. With the object at (20, 10), drawing
    // starts at (18.5, 9).
    EXPECT_FLOAT_EQ(box.getCorner().x, -1.5f);
    EXPECT_FLOAT_EQ(box.getCorner().y, -1.0f);
    EXPECT_FLOAT_EQ(box.getHorizontal(), 3.0f);
    EXPECT_FLOAT_EQ(box.getVertical(), 2.0f);
    EXPECT_EQ(object->getAnimation().getSprite(), resources.getSprite("block"));
    EXPECT_EQ(object->getAnimation().getIndex(), 0);
    EXPECT_EQ(object->getAnimation().getSlowdownCount(), 7); // kept from before

    // The box is exactly what the frame covers.
    object->draw();
    EXPECT_EQ(FrameRecorder::region(drawn(), 18, 9, 3, 2), "abc\ndef\n");
    EXPECT_EQ(FrameRecorder::cellAt(drawn(), 18, 9)->position.x, 20 + box.getCorner().x);
}

TEST_F(SpriteTest, SetSpriteWithAnUnknownLabelLeavesTheObjectAlone) {
    auto* object = new Object;
    EXPECT_EQ(object->setSprite("nothing"), -1);
    EXPECT_EQ(object->getAnimation().getSprite(), nullptr);
    // A failed lookup must not touch the box: it keeps width 1 and corner 0 instead of being
    // centred. Drawing without a sprite then returns 0 and adds no cells.
    EXPECT_FLOAT_EQ(object->getBox().getHorizontal(), 1.0f);
    EXPECT_FLOAT_EQ(object->getBox().getCorner().x, 0.0f);
    EXPECT_EQ(logLinesWith("Object::setSprite(): No such sprite 'nothing'").size(), 1u);
    EXPECT_EQ(object->draw(), 0);
    EXPECT_TRUE(drawn().empty());
}

} // namespace
} // namespace lx::test
