#pragma once

#include "display/SubBufferPresenter.h"

#include <algorithm>
#include <vector>

namespace lx {

// Whether a frame that differs from the one on screen in `damaged` is drawn
// and shown in those parts rather than whole: only while they cover at most
// half of the window. Past that, drawing the parts one by one costs more
// than drawing the frame once.
inline bool paintsInParts(const std::vector<PixelArea>& damaged, const PixelArea& window) {
    long long damagedPixels = 0;
    for (const PixelArea& area : damaged) {
        damagedPixels += area.pixels();
    }
    return 2 * damagedPixels <= window.pixels();
}

// The smallest rectangle holding every area of `areas` (none: an empty one).
inline PixelArea boundsOf(const std::vector<PixelArea>& areas) {
    if (areas.empty()) {
        return {};
    }
    int left = areas.front().left;
    int top = areas.front().top;
    int right = left + areas.front().width;
    int bottom = top + areas.front().height;
    for (const PixelArea& area : areas) {
        left = std::min(left, area.left);
        top = std::min(top, area.top);
        right = std::max(right, area.left + area.width);
        bottom = std::max(bottom, area.top + area.height);
    }
    return {left, top, right - left, bottom - top};
}

// Whether the parts `damaged`, once drawn, are shown with one copy of the
// rectangle around them rather than one copy each: while that rectangle
// covers at most a quarter of the window. Each copy waits for the window
// system's answer, a round trip that costs both processes a wake-up; between
// the parts the back buffer holds what the window shows already, so copying
// those pixels as well changes nothing on screen and costs less than the
// round trips it saves, up to a point.
inline bool showsAsOne(const std::vector<PixelArea>& damaged, const PixelArea& window) {
    return 4 * boundsOf(damaged).pixels() <= window.pixels();
}

} // namespace lx
