/*
 * Checks a memory that keeps the pixels of a drawn area under its place and the cells it was drawn
 * from, with plain strings as the pixels. One test changes a single detail at a time and expects a
 * miss; the other fills a small budget and follows which areas stay. Looking an area up counts as
 * using it, so the order of the find calls decides what is forgotten next.
 */
#include "display/AreaMemory.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace lx::test {
namespace {

using Cells = std::vector<FrameCell>;
using Memory = AreaMemory<std::string>;

const PixelArea BANNER{40, 12, 120, 30};
// The last two letters are half a cell apart, so they can overlap and their drawing order matters.
const Cells LETTERS = {{{4, 1}, 'T', YELLOW}, {{5, 1}, 'U', YELLOW}, {{5.5f, 1}, '@', RED}};

TEST(AreaMemoryTest, AnAreaIsFoundOnlyInItsPlaceDrawnFromTheSameCellsInTheSameOrder) {
    Memory memory;
    memory.remember(BANNER, LETTERS, "banner pixels");

    struct Case {
        const char* what;
        PixelArea area;
        Cells cells;
        bool found;
    };
    // Works on a copy of LETTERS, so each case differs from the remembered cells only by its own
    // change.
    const auto changed = [](auto change) {
        Cells cells = LETTERS;
        change(cells);
        return cells;
    };
    const std::vector<Case> cases = {
        {"the same", BANNER, LETTERS, true},
        {"moved", {41, 12, 120, 30}, LETTERS, false},
        {"wider", {40, 12, 121, 30}, LETTERS, false},
        {"a letter in another colour", BANNER, changed([](Cells& c) { c[0].color = WHITE; }), false},
        {"another letter", BANNER, changed([](Cells& c) { c[1].ch = 'V'; }), false},
        {"a letter a quarter cell along", BANNER, changed([](Cells& c) { c[2].position.x = 5.75f; }), false},
        {"two letters drawn in the other order", BANNER, changed([](Cells& c) { std::swap(c[1], c[2]); }),
         false},
        {"one letter more", BANNER, changed([](Cells& c) {
             c.push_back({{6, 1}, 'M', YELLOW});
         }),
         false},
        {"no letters", BANNER, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string* pixels = memory.find(c.area, c.cells);
        // Ends the test before a null pointer could be read below.
        ASSERT_EQ(pixels != nullptr, c.found);
        if (c.found) {
            EXPECT_EQ(*pixels, "banner pixels");
        }
    }
}

TEST(AreaMemoryTest, PastItsBudgetItForgetsTheAreaUsedLongestAgo) {
    // Room for two areas of 100 pixels of 4 bytes.
    Memory memory(800);
    const PixelArea first{0, 0, 10, 10};
    const PixelArea second{20, 0, 10, 10};
    const PixelArea third{40, 0, 10, 10};
    memory.remember(first, LETTERS, "first");
    memory.remember(second, LETTERS, "second");
    // Used again, the first is now newer than the second.
    ASSERT_NE(memory.find(first, LETTERS), nullptr);
    // A third area would bring the total to 1200 bytes, so the second, now the longest unused, has
    // to go.
    memory.remember(third, LETTERS, "third");

    EXPECT_EQ(memory.areas(), 2U);
    EXPECT_EQ(memory.bytes(), 800U);
    EXPECT_NE(memory.find(first, LETTERS), nullptr);
    EXPECT_EQ(memory.find(second, LETTERS), nullptr);
    EXPECT_NE(memory.find(third, LETTERS), nullptr);

    // 15 x 15 pixels of 4 bytes are 900 bytes, more than the whole budget, so forgetting other
    // areas could not make room for it.
    const PixelArea tooLarge{0, 0, 15, 15};
    EXPECT_FALSE(memory.canKeep(tooLarge));
    memory.remember(tooLarge, LETTERS, "too large");
    EXPECT_EQ(memory.find(tooLarge, LETTERS), nullptr);
    EXPECT_EQ(memory.areas(), 2U) << "a refused area made room for itself";

    memory.forget();
    EXPECT_EQ(memory.areas(), 0U);
    EXPECT_EQ(memory.bytes(), 0U);
    EXPECT_EQ(memory.find(first, LETTERS), nullptr);
}

} // namespace
} // namespace lx::test
