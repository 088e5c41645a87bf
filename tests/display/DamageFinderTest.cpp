#include "display/DamageFinder.h"
#include "display/PartialPaint.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace lx::test {
namespace {

using Frame = std::vector<FrameCell>;

constexpr int COLUMNS = 84;
constexpr int ROWS = 32;

// About what the display's font gives: a little past the cell on the left
// and right, and into the row below.
const CellReach REACH{-0.2f, 0.1f, 1.15f, 1.3f};

// A screen of the kind the game draws: a score line and the walls of a well.
Frame screen() {
    Frame frame;
    for (int i = 0; i < 9; ++i) {
        frame.push_back({{static_cast<float>(2 + i), 2}, "Score 120"[i], WHITE});
    }
    for (int y = 5; y < 26; ++y) {
        frame.push_back({{30, static_cast<float>(y)}, '|', GRAY});
        frame.push_back({{51, static_cast<float>(y)}, '|', GRAY});
    }
    return frame;
}

bool covers(const std::vector<GridRect>& rects, int x, int y) {
    for (const GridRect& r : rects) {
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
            return true;
        }
    }
    return false;
}

// Every grid cell that any changed character reaches, in either frame.
std::vector<std::pair<int, int>> reachedBy(const Frame& cells) {
    std::vector<std::pair<int, int>> reached;
    for (const FrameCell& cell : cells) {
        for (int y = 0; y < ROWS; ++y) {
            for (int x = 0; x < COLUMNS; ++x) {
                const bool across = cell.position.x + REACH.left < static_cast<float>(x + 1) &&
                                    cell.position.x + REACH.right > static_cast<float>(x);
                const bool down = cell.position.y + REACH.top < static_cast<float>(y + 1) &&
                                  cell.position.y + REACH.bottom > static_cast<float>(y);
                if (across && down) {
                    reached.emplace_back(x, y);
                }
            }
        }
    }
    return reached;
}

TEST(DamageFinderTest, RectanglesCoverEveryGridCellAChangedCharacterReaches) {
    struct Case {
        std::string what;
        Frame before;
        Frame after;
        // The characters that differ, in either frame.
        Frame changed;
        int largestArea; // grid cells the rectangles may cover at most
    };
    Frame recoloured = screen();
    recoloured[3].color = RED;
    Frame moved = screen();
    moved.push_back({{40, 12}, 'X', GREEN});
    Frame movedOn = screen();
    movedOn.push_back({{41, 12}, 'X', GREEN});
    Frame halfCell = screen();
    halfCell.push_back({{64.5f, 8}, '@', FADED_MAGENTA});
    Frame scattered = screen();
    for (int i = 0; i < 10; ++i) {
        scattered.push_back({{static_cast<float>(i * 8), static_cast<float>(i * 3)}, '#', YELLOW});
    }
    Frame overlapping = screen();
    overlapping.push_back({{60, 8}, 'A', RED});
    overlapping.push_back({{60, 8}, 'B', BLUE});
    Frame reordered = screen();
    reordered.push_back({{60, 8}, 'B', BLUE});
    reordered.push_back({{60, 8}, 'A', RED});
    const std::vector<Case> cases = {
        {"a character changes colour", screen(), recoloured, {recoloured[3]}, 3 * 3},
        {"a character appears", screen(), moved, {moved.back()}, 3 * 3},
        {"a character moves one cell", moved, movedOn, {moved.back(), movedOn.back()}, 4 * 3},
        {"a character at half a cell", screen(), halfCell, {halfCell.back()}, 3 * 3},
        {"characters all over the screen", screen(), scattered, Frame(scattered.end() - 10, scattered.end()),
         COLUMNS * ROWS},
        {"two characters in one cell change order", overlapping, reordered, {overlapping.back()}, 3 * 3},
        {"a character at the grid's edge",
         screen(),
         Frame{{{83, 31}, 'W', CYAN}},
         {{{83, 31}, 'W', CYAN}},
         COLUMNS * ROWS},
    };
    DamageFinder finder(COLUMNS, ROWS);
    finder.setReach(REACH);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<GridRect> rects = finder.find(c.before, c.after);
        ASSERT_FALSE(rects.empty());
        EXPECT_LE(rects.size(), DamageFinder::MAX_RECTS);
        int area = 0;
        for (const GridRect& r : rects) {
            area += r.area();
        }
        EXPECT_LE(area, c.largestArea) << "more than the change was redrawn";
        for (const auto& [x, y] : reachedBy(c.changed)) {
            EXPECT_TRUE(covers(rects, x, y)) << "grid cell " << x << ", " << y << " left out";
        }
    }
}

TEST(DamageFinderTest, AFrameShownIsComparedWithTheNextWithoutIndexingItAgain) {
    // The lists as the frame memory keeps them: the one drawn becomes the
    // one on screen by a swap.
    Frame onScreen = screen();
    Frame drawing = screen();
    DamageFinder finder(COLUMNS, ROWS);
    finder.setReach(REACH);
    DamageFinder fresh(COLUMNS, ROWS);
    fresh.setReach(REACH);
    for (int pass = 0; pass < 5; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        drawing = screen();
        drawing.push_back({{static_cast<float>(10 + pass), 12}, 'X', GREEN});
        const std::vector<GridRect> found = finder.find(onScreen, drawing);
        EXPECT_EQ(found, fresh.find(onScreen, drawing));
        ASSERT_FALSE(found.empty());
        finder.afterIsShown();
        onScreen.swap(drawing);
    }
}

// Frames of as many characters are compared character by character; with one
// more character wholly outside the grid, which paints nothing, the same pair
// goes through the indexes of both frames. Both ways find the same damage.
TEST(DamageFinderTest, FramesOfAsManyCharactersAreComparedInPlaceWithTheSameResult) {
    const auto changed = [](auto change) {
        Frame frame = screen();
        frame.push_back({{60, 8}, 'A', RED});
        frame.push_back({{60, 8}, 'B', BLUE});
        change(frame);
        return frame;
    };
    const Frame before = changed([](Frame&) {});
    const struct {
        const char* what;
        Frame after;
    } cases[] = {
        {"a letter changes colour", changed([](Frame& f) { f[3].color = RED; })},
        {"a letter moves half a cell", changed([](Frame& f) { f[4].position.x += 0.5f; })},
        {"two letters in one cell change order",
         changed([](Frame& f) { std::swap(f[f.size() - 1], f[f.size() - 2]); })},
        {"letters all over the screen change", changed([](Frame& f) {
             for (std::size_t i = 0; i < f.size(); i += 5) {
                 f[i].ch = '#';
             }
         })},
        {"a letter moves to the grid's edge", changed([](Frame& f) {
             f[0].position = {83, 31};
         })},
        {"nothing changes", before},
    };
    DamageFinder inPlace(COLUMNS, ROWS);
    inPlace.setReach(REACH);
    DamageFinder indexed(COLUMNS, ROWS);
    indexed.setReach(REACH);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Frame beforeWithOneMore = before;
        beforeWithOneMore.push_back({{90, 40}, 'X', RED});
        EXPECT_EQ(inPlace.find(before, c.after), indexed.find(beforeWithOneMore, c.after));
    }
}

TEST(DamageFinderTest, FramesThatDrawTheSameCellsHaveNoDamage) {
    DamageFinder finder(COLUMNS, ROWS);
    finder.setReach(REACH);
    EXPECT_TRUE(finder.find(screen(), screen()).empty());
    EXPECT_TRUE(finder.find({}, {}).empty());
    // Characters wholly outside the grid paint nothing in it.
    EXPECT_TRUE(finder
                    .find(screen(),
                          [] {
                              Frame frame = screen();
                              frame.push_back({{90, 40}, 'X', RED});
                              return frame;
                          }())
                    .empty());
}

// The grid cells the rectangles cover, each once.
std::set<std::pair<int, int>> coveredBy(const std::vector<GridRect>& rects) {
    std::set<std::pair<int, int>> cells;
    for (const GridRect& r : rects) {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                cells.emplace(x, y);
            }
        }
    }
    return cells;
}

// A frame of one character in each of the given grid cells.
Frame drawnAt(const std::set<std::pair<int, int>>& cells) {
    Frame frame;
    for (const auto& [x, y] : cells) {
        frame.push_back({{static_cast<float>(x), static_cast<float>(y)}, '#', RED});
    }
    return frame;
}

// Rows of different widths stacked: each row's run joins the rectangle above
// it only when it spans the same columns, so the rectangles cover exactly the
// changed cells, no fewer and no more.
TEST(DamageFinderTest, LAndTShapedChangesAreCoveredExactly) {
    const auto shape = [](std::initializer_list<GridRect> parts) {
        std::set<std::pair<int, int>> cells;
        for (const GridRect& part : parts) {
            for (const auto& cell : coveredBy({part})) {
                cells.insert(cell);
            }
        }
        return cells;
    };
    const struct {
        const char* name;
        std::set<std::pair<int, int>> cells;
    } cases[] = {
        {"an L: a column, then a wide row", shape({{10, 5, 11, 10}, {10, 9, 16, 10}})},
        {"an upside-down L: a wide row, then a column", shape({{10, 5, 16, 6}, {10, 5, 11, 10}})},
        {"an L ending on the right", shape({{15, 5, 16, 10}, {10, 9, 16, 10}})},
        {"a T", shape({{10, 5, 17, 6}, {13, 5, 14, 10}})},
        {"an upside-down T", shape({{13, 5, 14, 10}, {10, 9, 17, 10}})},
        {"a T on its side", shape({{10, 5, 11, 12}, {10, 8, 17, 9}})},
    };
    DamageFinder finder(COLUMNS, ROWS);
    // Each character paints its own cell and no other.
    finder.setReach(CellReach{0, 0, 1, 1});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<GridRect> rects = finder.find({}, drawnAt(c.cells));
        EXPECT_LE(rects.size(), DamageFinder::MAX_RECTS);
        EXPECT_EQ(coveredBy(rects), c.cells);
    }
}

// A change over more than half the window is drawn whole; up to half, in its
// parts.
TEST(DamageFinderTest, AChangeOverHalfTheWindowIsPaintedWhole) {
    // Cells of 12 x 24 pixels, the grid filling a 1008 x 768 window.
    const PixelArea window{0, 0, COLUMNS * 12, ROWS * 24};
    const auto inPixels = [](const std::vector<GridRect>& rects) {
        std::vector<PixelArea> areas;
        for (const GridRect& r : rects) {
            areas.push_back({r.left * 12, r.top * 24, (r.right - r.left) * 12, (r.bottom - r.top) * 24});
        }
        return areas;
    };
    const auto rows = [](int first, int last) {
        std::set<std::pair<int, int>> cells;
        for (int y = first; y <= last; ++y) {
            for (int x = 0; x < COLUMNS; ++x) {
                cells.emplace(x, y);
            }
        }
        return cells;
    };
    const auto unite = [](std::set<std::pair<int, int>> a, const std::set<std::pair<int, int>>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    const struct {
        const char* name;
        std::set<std::pair<int, int>> cells;
        bool inParts;
    } cases[] = {
        {"a few rows", rows(3, 8), true},
        {"exactly half", rows(0, 15), true},
        {"one row past half", rows(0, 16), false},
        {"two bands far apart, together past half", unite(rows(0, 8), rows(23, 31)), false},
        {"most of the window", rows(2, 29), false},
    };
    DamageFinder finder(COLUMNS, ROWS);
    finder.setReach(CellReach{0, 0, 1, 1});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<GridRect> rects = finder.find({}, drawnAt(c.cells));
        ASSERT_FALSE(rects.empty());
        EXPECT_EQ(paintsInParts(inPixels(rects), window), c.inParts);
    }
    EXPECT_TRUE(paintsInParts({}, window));
}

// Parts drawn apart are shown with one copy of the rectangle around them while
// it covers at most a quarter of the window, else one copy each.
TEST(DamageFinderTest, PartsCloseTogetherAreShownWithOneCopyOfTheRectangleAroundThem) {
    const PixelArea window{0, 0, 1000, 800};
    const struct {
        const char* name;
        std::vector<PixelArea> parts;
        PixelArea bounds;
        bool asOne;
    } cases[] = {
        {"one part", {{10, 20, 30, 40}}, {10, 20, 30, 40}, true},
        {"two banners' letters",
         {{96, 95, 76, 146}, {194, 215, 100, 194}, {96, 407, 198, 50}},
         {96, 95, 198, 362},
         true},
        {"exactly a quarter", {{0, 0, 10, 10}, {490, 390, 10, 10}}, {0, 0, 500, 400}, true},
        {"a pixel more", {{0, 0, 10, 10}, {491, 390, 10, 10}}, {0, 0, 501, 400}, false},
        {"opposite corners", {{0, 0, 50, 50}, {950, 750, 50, 50}}, {0, 0, 1000, 800}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelArea bounds = boundsOf(c.parts);
        EXPECT_EQ(std::vector<int>({bounds.left, bounds.top, bounds.width, bounds.height}),
                  std::vector<int>({c.bounds.left, c.bounds.top, c.bounds.width, c.bounds.height}));
        EXPECT_EQ(showsAsOne(c.parts, window), c.asOne);
    }
}

} // namespace
} // namespace lx::test
