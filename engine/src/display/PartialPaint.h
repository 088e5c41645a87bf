#pragma once

#include "display/SubBufferPresenter.h"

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

} // namespace lx
