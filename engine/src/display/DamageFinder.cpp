#include "display/DamageFinder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace lx {
namespace {

GridRect unionOf(const GridRect& a, const GridRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Grid cells that merging two rectangles would redraw without need.
int wasteOfMerging(const GridRect& a, const GridRect& b) {
    return unionOf(a, b).area() - a.area() - b.area();
}

} // namespace

DamageFinder::DamageFinder(int gridColumns, int gridRows) : columns(gridColumns), rows(gridRows) {}

GridRect DamageFinder::reachOf(const FrameCell& cell) const {
    const auto clampedFloor = [](float value, int limit) {
        return static_cast<int>(std::clamp(std::floor(value), 0.0f, static_cast<float>(limit)));
    };
    const auto clampedCeil = [](float value, int limit) {
        return static_cast<int>(std::clamp(std::ceil(value), 0.0f, static_cast<float>(limit)));
    };
    return {clampedFloor(cell.position.x + reach.left, columns),
            clampedFloor(cell.position.y + reach.top, rows),
            clampedCeil(cell.position.x + reach.right, columns),
            clampedCeil(cell.position.y + reach.bottom, rows)};
}

void DamageFinder::index(const std::vector<FrameCell>& frame, Index& into) {
    const auto gridCells = static_cast<std::size_t>(columns * rows);
    into.start.assign(gridCells + 1, 0);
    // Count, then place each character in every grid cell it reaches.
    for (const FrameCell& cell : frame) {
        const GridRect area = reachOf(cell);
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                ++into.start[static_cast<std::size_t>(y * columns + x) + 1];
            }
        }
    }
    for (std::size_t g = 0; g < gridCells; ++g) {
        into.start[g + 1] += into.start[g];
    }
    into.entries.resize(static_cast<std::size_t>(into.start[gridCells]));
    fill.assign(into.start.begin(), into.start.end() - 1);
    for (const FrameCell& cell : frame) {
        const GridRect area = reachOf(cell);
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                into.entries[static_cast<std::size_t>(fill[static_cast<std::size_t>(y * columns + x)]++)] =
                    &cell;
            }
        }
    }
}

bool DamageFinder::sameAt(int gridCell) const {
    const auto g = static_cast<std::size_t>(gridCell);
    const int count = first.start[g + 1] - first.start[g];
    if (count != second.start[g + 1] - second.start[g]) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!(*first.entries[static_cast<std::size_t>(first.start[g] + i)] ==
              *second.entries[static_cast<std::size_t>(second.start[g] + i)])) {
            return false;
        }
    }
    return true;
}

const std::vector<GridRect>& DamageFinder::find(const std::vector<FrameCell>& before,
                                                const std::vector<FrameCell>& after) {
    changed.assign(static_cast<std::size_t>(columns * rows), 0);
    if (before.size() == after.size()) {
        markWhereCellsDiffer(before, after);
    } else {
        markWhereListsDiffer(before, after);
    }
    collectRuns();
    mergeRects();
    return rects;
}

// Two frames of as many characters that differ only in some of them, each
// in its place in the order: a grid cell's list of characters differs
// exactly where one of those reaches, in either frame. Found without
// indexing either frame; a title screen's flashing letters and a game's
// moving piece change this way.
void DamageFinder::markWhereCellsDiffer(const std::vector<FrameCell>& before,
                                        const std::vector<FrameCell>& after) {
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (!(before[i] == after[i])) {
            mark(reachOf(before[i]));
            mark(reachOf(after[i]));
        }
    }
    afterIndexed = false;
}

void DamageFinder::markWhereListsDiffer(const std::vector<FrameCell>& before,
                                        const std::vector<FrameCell>& after) {
    if (!beforeIndexed) {
        index(before, first);
    }
    index(after, second);
    for (int g = 0; g < columns * rows; ++g) {
        changed[static_cast<std::size_t>(g)] = sameAt(g) ? 0 : 1;
    }
    afterIndexed = true;
}

void DamageFinder::mark(const GridRect& area) {
    for (int y = area.top; y < area.bottom; ++y) {
        std::fill_n(changed.begin() + y * columns + area.left, area.right - area.left, 1);
    }
}

void DamageFinder::afterIsShown() {
    if (afterIndexed) {
        std::swap(first, second);
    }
    beforeIndexed = afterIndexed;
    afterIndexed = false;
}

void DamageFinder::collectRuns() {
    rects.clear();
    for (int y = 0; y < rows; ++y) {
        int x = 0;
        while (x < columns) {
            if (changed[static_cast<std::size_t>(y * columns + x)] == 0) {
                ++x;
                continue;
            }
            const int runStart = x;
            while (x < columns && changed[static_cast<std::size_t>(y * columns + x)] != 0) {
                ++x;
            }
            // A run under one of the same span in the row above extends it.
            const GridRect run{runStart, y, x, y + 1};
            const auto above = std::find_if(rects.begin(), rects.end(), [&run](const GridRect& r) {
                return r.bottom == run.top && r.left == run.left && r.right == run.right;
            });
            if (above != rects.end()) {
                above->bottom = run.bottom;
            } else {
                rects.push_back(run);
            }
        }
    }
}

void DamageFinder::mergeRects() {
    // Merges the pair that wastes least, while there are too many rectangles
    // or a pair wastes no more than a small strip of cells.
    constexpr int CLOSE_ENOUGH = 8;
    // Scattered changes all over the grid: one rectangle around them, which
    // the display will find too large to draw on its own anyway.
    constexpr std::size_t TOO_MANY_TO_PAIR = 48;
    if (rects.size() > TOO_MANY_TO_PAIR) {
        GridRect all = rects.front();
        for (const GridRect& r : rects) {
            all = unionOf(all, r);
        }
        rects.assign(1, all);
    }
    while (rects.size() > 1) {
        std::size_t bestA = 0;
        std::size_t bestB = 1;
        int bestWaste = std::numeric_limits<int>::max();
        for (std::size_t a = 0; a < rects.size(); ++a) {
            for (std::size_t b = a + 1; b < rects.size(); ++b) {
                const int waste = wasteOfMerging(rects[a], rects[b]);
                if (waste < bestWaste) {
                    bestWaste = waste;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        if (rects.size() <= MAX_RECTS && bestWaste > CLOSE_ENOUGH) {
            return;
        }
        rects[bestA] = unionOf(rects[bestA], rects[bestB]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
}

} // namespace lx
