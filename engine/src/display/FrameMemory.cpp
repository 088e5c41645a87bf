#include "display/FrameMemory.h"

namespace lx {

bool FrameMemory::mustShow(std::int64_t nowUs) const {
    return !anythingShown || repaintRequested || nowUs - shownAtUs >= REPAINT_INTERVAL_US ||
           drawing != onScreen;
}

void FrameMemory::shown(std::int64_t nowUs) {
    onScreen.swap(drawing);
    drawing.clear();
    anythingShown = true;
    repaintRequested = false;
    shownAtUs = nowUs;
}

void FrameMemory::forget() {
    drawing.clear();
    onScreen.clear();
    anythingShown = false;
    repaintRequested = false;
}

} // namespace lx
