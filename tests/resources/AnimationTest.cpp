/*
 * Runs an Animation over small numbered sprites and compares, as one string, what a series of
 * draws shows. numberedSprite() builds frames that print their own digits and play() turns draws
 * into text such as "000111", so timing, wrapping and freezing can be read straight off the
 * expected strings. The inherited recorder supplies the drawn cells and the log supplies refusals
 * and traced steps. An Animation is handed a bare sprite pointer, so tests that build their own
 * sprite declare it before the animation, which makes it the last to be destroyed.
 */
#include "support/EngineTest.h"
#include "support/LogLevelOverride.h"

#include <lumivex/resources/Animation.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/resources/Sprite.h>

#include <gmock/gmock.h>

namespace lx::test {
namespace {

using ::testing::ElementsAreArray;

// A sprite of 1 x 1 frames showing their own numbers: '0', '1', ...
std::unique_ptr<Sprite> numberedSprite(int frames, int slowdown) {
    auto sprite = std::make_unique<Sprite>(frames);
    sprite->setWidth(1);
    sprite->setHeight(1);
    sprite->setSlowdown(slowdown);
    sprite->setLabel("numbers");
    for (int i = 0; i < frames; ++i) {
        // The digit is '0' + i, so frame 3 prints '3'. Beyond ten frames the characters stop being
        // digits (frame 10 would be ':'); the largest sprite here has six.
        sprite->pushFrame(Frame(1, 1, std::string(1, static_cast<char>('0' + i))));
    }
    return sprite;
}

class AnimationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        startLog();
    }

    // What each of `draws` draws shows: the frame's digit, or '-' for nothing.
    std::string play(Animation& animation, int draws) {
        std::string shown;
        for (int i = 0; i < draws; ++i) {
            // Emptied before each draw, so a draw that shows nothing yields '-' and not the digit
            // left by the draw before.
            recorder.clear();
            animation.draw(Vector(5, 5));
            // A 1 x 1 frame fills a single cell, so the last recorded cell is the whole picture.
            shown += recorder.currentFrame().empty() ? '-' : recorder.currentFrame().back().ch;
        }
        return shown;
    }
};

// One row of the timing table. The length of `shown` also sets how many draws are made, so a
// longer string tests a longer run.
struct TimingCase {
    const char* name;
    int frames;
    int slowdown;
    int startCount; // the animation's slowdown count before the first draw
    std::string shown;
};

// A draw shows the current frame first and counts afterwards. With slowdown 3 and a count of 0,
// draws one to three show '0', and the third brings the count to 3, which moves on to frame 1 and
// starts the count again. Starting at 2, the first draw already reaches 3, hence "0111000". A
// count of -1 stops the counting altogether.
TEST_F(AnimationTest, FramesShownPerDraw) {
    const TimingCase cases[] = {
        {"slowdown 3 holds each frame for three draws", 2, 3, 0, "00011100"},
        {"slowdown 1 changes frame on every draw", 3, 1, 0, "012012"},
        {"slowdown 0 behaves as 1", 3, 0, 0, "012012"},
        {"slowdown -5 behaves as 1", 3, -5, 0, "012012"},
        {"a single frame loops on itself", 1, 2, 0, "0000"},
        {"a count carried over shortens the first frame", 2, 3, 2, "0111000"},
        {"frozen: the same frame on every draw", 3, 1, -1, "00000"},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sprite = numberedSprite(c.frames, c.slowdown);
        Animation animation;
        animation.setSprite(sprite.get());
        animation.setSlowdownCount(c.startCount);
        EXPECT_EQ(play(animation, static_cast<int>(c.shown.size())), c.shown);
    }
    // Frame changes are trace lines only: a default run's log stays quiet.
    EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(AnimationTest, FrameChangesAreTracedWhenTheLoopWraps) {
    const LogLevelOverride tracing(3);
    const auto sprite = numberedSprite(2, 3);
    Animation animation;
    animation.setSprite(sprite.get());
    // Eight draws cross two frame changes, after the third and the sixth. The last two leave the
    // count at 2, one short of a third change, so the log holds exactly the steps listed below.
    EXPECT_EQ(play(animation, 8), "00011100");
    std::vector<std::string> steps;
    for (const std::string& line : logLines()) {
        const std::string message = messageOf(line);
        if (message.find("Looping") != std::string::npos || message.find("Advancing") != std::string::npos) {
            steps.push_back(message);
        }
    }
    EXPECT_THAT(steps, ElementsAreArray({
                           "Animation::draw(): Advancing animation for sprite 'numbers' to index 1.",
                           "Animation::draw(): Looping animation for sprite 'numbers'. [Sprite frame count "
                           "is 2, index is at 2]",
                           "Animation::draw(): Advancing animation for sprite 'numbers' to index 0.",
                       }));
}

TEST_F(AnimationTest, FreezingHoldsTheFrameAndResumingGoesOnFromIt) {
    const auto sprite = numberedSprite(3, 1);
    Animation animation;
    animation.setSprite(sprite.get());
    // The second draw shows '1' and then moves the index on to 2, so the freeze that follows holds
    // frame 2 and not the frame last seen.
    EXPECT_EQ(play(animation, 2), "01");
    animation.setSlowdownCount(-1);
    EXPECT_EQ(play(animation, 3), "222");
    EXPECT_EQ(animation.getSlowdownCount(), -1);
    // Any count from 0 up sets the animation going again. The first draw still shows the held '2',
    // and the index then wraps to 0.
    animation.setSlowdownCount(0);
    EXPECT_EQ(play(animation, 3), "201");
}

TEST_F(AnimationTest, IndexBeyondASmallerSpriteDrawsNothingThenWraps) {
    const auto large = numberedSprite(6, 1);
    const auto small = numberedSprite(2, 1);
    Animation animation;
    animation.setSprite(large.get());
    animation.setIndex(5);
    animation.setSprite(small.get()); // the index stays 5
    // Index 5 does not exist among two frames, so the first draw shows nothing. The index still
    // advances, is found past the end and goes back to 0, which gives '0' and '1' next.
    EXPECT_EQ(play(animation, 3), "-01");
    EXPECT_EQ(logLinesWith("Sprite::draw(): Frame number 5 out of range.").size(), 1u);
}

TEST_F(AnimationTest, SetIndexChecksTheSprite) {
    const auto sprite = numberedSprite(2, 1);
    Animation animation;
    animation.setIndex(1);
    EXPECT_EQ(logLinesWith("Animation::setIndex(): No sprite.").size(), 1u);

    animation.setSprite(sprite.get());
    animation.setIndex(1);
    EXPECT_EQ(animation.getIndex(), 1);
    // With two frames the valid indexes are 0 and 1. Both refused values, one past the end and one
    // below zero, must leave the stored index at 1.
    animation.setIndex(2);
    animation.setIndex(-1);
    EXPECT_EQ(animation.getIndex(), 1);
    EXPECT_EQ(logLinesWith("Animation::setIndex(): Invalid index 2.").size(), 1u);
    EXPECT_EQ(logLinesWith("Animation::setIndex(): Invalid index -1.").size(), 1u);
}

TEST_F(AnimationTest, WithoutASpriteNothingIsDrawnAndNothingNamed) {
    Animation animation;
    EXPECT_EQ(animation.draw(Vector(1, 1)), -1);
    EXPECT_TRUE(recorder.currentFrame().empty());
    EXPECT_EQ(animation.getName(), "");
    animation.setName("x");
    EXPECT_EQ(logLinesWith("Animation::setName(): No sprite.").size(), 1u);
}

TEST_F(AnimationTest, SetNameRelabelsTheSharedSpriteForEveryone) {
    ResourceManager& resources = ResourceManager::getInstance();
    writeFile("dot.txt", "1\n1\n1\n1\nred\n*");
    ASSERT_EQ(resources.loadSprite("dot.txt", "dot"), 0);
    Animation first;
    Animation second;
    first.setSprite(resources.getSprite("dot"));
    second.setSprite(resources.getSprite("dot"));

    // Both animations hold the same sprite, so a name given through one is read through the other.
    // The label is also the manager's search key: "star" now finds the sprite and "dot" no longer
    // does.
    first.setName("star");
    EXPECT_EQ(second.getName(), "star");
    EXPECT_EQ(resources.getSprite("star"), second.getSprite());
    EXPECT_EQ(resources.getSprite("dot"), nullptr);
}

} // namespace
} // namespace lx::test
