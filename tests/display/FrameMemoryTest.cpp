#include "display/FrameMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lx::test {
namespace {

using Frame = std::vector<FrameCell>;
using Showing = FrameMemory::Showing;

// A small frame of the kind the game draws: a word, a tile and a ghost.
const Frame SHOWN = {
    {{10, 4}, 'S', WHITE}, {{11, 4}, 'c', WHITE},       {{12, 4}, 'o', WHITE},       {{30, 12}, '[', CYAN},
    {{31, 12}, ']', CYAN}, {{30, 20}, '[', FADED_CYAN}, {{31, 20}, ']', FADED_CYAN},
};

constexpr std::int64_t SHOWN_AT_US = 1'000'000;
constexpr std::int64_t SOON_AFTER_US = SHOWN_AT_US + 33'000;

void draw(FrameMemory& memory, const Frame& frame) {
    for (const FrameCell& cell : frame) {
        memory.add(cell);
    }
}

// A memory whose screen shows SHOWN.
FrameMemory showingTheFrame() {
    FrameMemory memory;
    draw(memory, SHOWN);
    memory.shown(SHOWN_AT_US);
    return memory;
}

TEST(FrameMemoryTest, OnlyAFrameThatDrawsExactlyTheSameCellsIsLeftUnshown) {
    struct Case {
        std::string what;
        Frame frame;
        bool mustShow;
    };
    const auto changed = [](auto change) {
        Frame frame = SHOWN;
        change(frame);
        return frame;
    };
    const std::vector<Case> cases = {
        {"the same cells", SHOWN, false},
        {"one cell in another colour", changed([](Frame& f) { f[3].color = BLUE; }), true},
        {"one cell with another character", changed([](Frame& f) { f[1].ch = 'C'; }), true},
        {"one cell half a cell across", changed([](Frame& f) { f[6].position.x += 0.5f; }), true},
        {"one cell a row down", changed([](Frame& f) { f[0].position.y += 1; }), true},
        // The later of two overlapping cells wins the pixels they share.
        {"the same cells in another order", changed([](Frame& f) { std::swap(f[3], f[5]); }), true},
        {"one cell more", changed([](Frame& f) {
             f.push_back({{40, 1}, ' ', WHITE});
         }),
         true},
        {"one cell fewer", changed([](Frame& f) { f.pop_back(); }), true},
        {"a cell drawn twice", changed([](Frame& f) { f.push_back(f.back()); }), true},
        {"nothing", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameMemory memory = showingTheFrame();
        draw(memory, c.frame);
        EXPECT_EQ(memory.mustShow(SOON_AFTER_US), c.mustShow);
    }
}

TEST(FrameMemoryTest, SkippedFrameLeavesTheScreenFrameToCompareWith) {
    FrameMemory memory = showingTheFrame();
    for (int pass = 1; pass <= 10; ++pass) {
        draw(memory, SHOWN);
        ASSERT_FALSE(memory.mustShow(SHOWN_AT_US + pass * 33'000)) << "pass " << pass;
        memory.skipped();
    }
    EXPECT_TRUE(memory.frameBeingDrawn().empty());

    // A changed frame shown becomes the one to compare with.
    Frame moved = SHOWN;
    moved[0].position.x = 9;
    draw(memory, moved);
    ASSERT_TRUE(memory.mustShow(SOON_AFTER_US));
    memory.shown(SOON_AFTER_US);
    draw(memory, moved);
    EXPECT_FALSE(memory.mustShow(SOON_AFTER_US + 33'000));
    memory.skipped();
    draw(memory, SHOWN);
    EXPECT_TRUE(memory.mustShow(SOON_AFTER_US + 33'000));
}

TEST(FrameMemoryTest, SameFrameIsShownWhenTheScreenMayHaveLostIt) {
    {
        SCOPED_TRACE("nothing shown yet, not even an empty frame");
        FrameMemory memory;
        EXPECT_EQ(memory.whatToShow(SHOWN_AT_US), Showing::WHOLE);
        memory.shown(SHOWN_AT_US);
        EXPECT_FALSE(memory.mustShow(SOON_AFTER_US));
    }
    {
        SCOPED_TRACE("a repaint asked for: once");
        FrameMemory memory = showingTheFrame();
        memory.requestRepaint();
        draw(memory, SHOWN);
        EXPECT_EQ(memory.whatToShow(SOON_AFTER_US), Showing::WHOLE);
        memory.shown(SOON_AFTER_US);
        draw(memory, SHOWN);
        EXPECT_FALSE(memory.mustShow(SOON_AFTER_US + 33'000));
    }
    {
        SCOPED_TRACE("half a second since the last paint, skipped frames or not");
        FrameMemory memory = showingTheFrame();
        draw(memory, SHOWN);
        EXPECT_FALSE(memory.mustShow(SHOWN_AT_US + FrameMemory::REPAINT_INTERVAL_US - 1));
        EXPECT_EQ(memory.whatToShow(SHOWN_AT_US + FrameMemory::REPAINT_INTERVAL_US), Showing::AGAIN);
        // A changed frame is a change, whenever it comes.
        Frame moved = SHOWN;
        moved[0].position.x = 9;
        memory.skipped();
        draw(memory, moved);
        EXPECT_EQ(memory.whatToShow(SHOWN_AT_US + FrameMemory::REPAINT_INTERVAL_US), Showing::CHANGED);
    }
    {
        SCOPED_TRACE("no periodic repaint where the window system tells of lost pixels");
        FrameMemory memory = showingTheFrame();
        memory.setPeriodicRepaint(false);
        draw(memory, SHOWN);
        EXPECT_FALSE(memory.mustShow(SHOWN_AT_US + 10 * FrameMemory::REPAINT_INTERVAL_US));
    }
    {
        SCOPED_TRACE("a new window");
        FrameMemory memory = showingTheFrame();
        draw(memory, SHOWN);
        memory.forget();
        EXPECT_TRUE(memory.frameBeingDrawn().empty());
        draw(memory, SHOWN);
        EXPECT_EQ(memory.whatToShow(SOON_AFTER_US), Showing::WHOLE);
    }
}

} // namespace
} // namespace lx::test
