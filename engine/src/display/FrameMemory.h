#pragma once

#include "display/FrameCell.h"

#include <cstdint>
#include <vector>

namespace lx {

// What the window shows, remembered as the cells that drew it (in order,
// with their characters and colours), beside the frame being drawn, so that
// a frame that would paint exactly the same pixels need not be painted again.
// Both lists keep their memory from frame to frame: once they have grown,
// remembering and comparing allocate nothing.
class FrameMemory {
public:
    // The longest the window goes without a repaint, in microseconds.
    static constexpr std::int64_t REPAINT_INTERVAL_US = 500'000;

    // Appends a cell to the frame being drawn.
    void add(const FrameCell& cell) { drawing.push_back(cell); }
    const std::vector<FrameCell>& frameBeingDrawn() const { return drawing; }

    enum class Showing {
        // The frame is the one on screen, shown recently enough.
        NOTHING,
        // The same frame, due to be shown again: the window system may have
        // lost what the window showed.
        AGAIN,
        // A frame that differs from the one on screen.
        CHANGED,
        // Nothing can be assumed about the screen: nothing was shown yet, or
        // a repaint was asked for.
        WHOLE,
    };
    // What the frame being drawn needs at `nowUs`.
    Showing whatToShow(std::int64_t nowUs) const;
    // True when the frame being drawn has to reach the screen at `nowUs`.
    bool mustShow(std::int64_t nowUs) const { return whatToShow(nowUs) != Showing::NOTHING; }
    const std::vector<FrameCell>& frameOnScreen() const { return onScreen; }
    // The frame being drawn was shown at `nowUs`; an empty one follows.
    void shown(std::int64_t nowUs);
    // The frame being drawn was dropped; the shown one stays.
    void skipped() { drawing.clear(); }
    // The next frame is shown whatever it draws.
    void requestRepaint() { repaintRequested = true; }
    // On unless the window system says when the window loses its pixels:
    // the same frame is then shown again every REPAINT_INTERVAL_US.
    void setPeriodicRepaint(bool periodic) { periodicRepaint = periodic; }
    // Nothing is on screen (a new window); the frame being drawn is dropped.
    void forget();

private:
    std::vector<FrameCell> drawing;
    std::vector<FrameCell> onScreen;
    bool anythingShown = false;
    bool repaintRequested = false;
    bool periodicRepaint = true;
    std::int64_t shownAtUs = 0;
};

} // namespace lx
