/*
 * Compares the frame being drawn with the one on screen to choose what to show, then swaps the
 * lists once it is shown.
 */
#include "display/FrameMemory.h"

namespace lx {

FrameMemory::Showing FrameMemory::whatToShow(std::int64_t nowUs) const {
    if (!anythingShown || repaintRequested) {
        return Showing::WHOLE;
    }
    if (drawing != onScreen) {
        return Showing::CHANGED;
    }
    // Shown at 200'000, an unchanged frame is due again from 700'000.
    return periodicRepaint && nowUs - shownAtUs >= REPAINT_INTERVAL_US ? Showing::AGAIN : Showing::NOTHING;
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
    // This alone makes the next answer WHOLE, so a pending repaint request can be dropped.
    anythingShown = false;
    repaintRequested = false;
}

} // namespace lx
