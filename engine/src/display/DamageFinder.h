#pragma once

#include "display/FrameCell.h"

#include <vector>

namespace lx {

// How far what one character draws reaches from its cell position, in cells:
// its background cell and its glyph, overhang included.
struct CellReach {
    float left = 0;
    float top = 0;
    float right = 1;
    float bottom = 1;
};

// A rectangle of whole grid cells, half open: [left, right) x [top, bottom).
struct GridRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int area() const { return (right - left) * (bottom - top); }
    friend bool operator==(const GridRect&, const GridRect&) = default;
};

// Finds where two frames (ordered lists of the cells that drew them) may
// paint different pixels. A grid cell's pixels depend only on the characters
// that reach into it and their order, so a grid cell whose list of such
// characters is the same in both frames has the same pixels. The changed
// grid cells are covered by a few rectangles, merged where close. Frames of
// as many characters are compared character by character, without lists.
// Its lists keep their memory from frame to frame.
class DamageFinder {
public:
    // At most this many rectangles: more are merged, at the cost of
    // redrawing some unchanged cells.
    static constexpr std::size_t MAX_RECTS = 4;

    DamageFinder(int columns, int rows);

    void setReach(const CellReach& cellReach) {
        reach = cellReach;
        forgetShown();
    }
    const CellReach& getReach() const { return reach; }

    // Rectangles covering every grid cell whose pixels may differ; empty
    // when none may.
    const std::vector<GridRect>& find(const std::vector<FrameCell>& before,
                                      const std::vector<FrameCell>& after);
    // The frame `after` of the last find is now the one on screen, its cells
    // where they were: the next find need not index it again.
    void afterIsShown();
    // The frame on screen is another: the next find indexes it.
    void forgetShown() {
        beforeIndexed = false;
        afterIndexed = false;
    }

private:
    // Each grid cell's list of the characters reaching into it, in drawing
    // order, stored one grid cell after the other.
    struct Index {
        std::vector<int> start; // per grid cell, and one past the last
        std::vector<const FrameCell*> entries;
    };

    GridRect reachOf(const FrameCell& cell) const;
    void index(const std::vector<FrameCell>& frame, Index& into);
    bool sameAt(int gridCell) const;
    void markWhereCellsDiffer(const std::vector<FrameCell>& before, const std::vector<FrameCell>& after);
    void markWhereListsDiffer(const std::vector<FrameCell>& before, const std::vector<FrameCell>& after);
    void mark(const GridRect& area);
    void collectRuns();
    void mergeRects();

    int columns;
    int rows;
    CellReach reach;
    Index first;
    Index second;
    // `first` indexes the frame passed as `before`; `second` the frame the
    // last find was given as `after`.
    bool beforeIndexed = false;
    bool afterIndexed = false;
    std::vector<int> fill;
    std::vector<unsigned char> changed;
    std::vector<GridRect> rects;
};

} // namespace lx
