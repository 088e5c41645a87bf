#pragma once

#include <lumivex/testing/DrawnCell.h>

#include <string>
#include <vector>

namespace lx {

// Sees what the display draws, without reading pixels. Attach one with
// FrameRecorder::attach; it collects every drawCh of the current frame in
// order and keeps the last shown frame after each swapBuffers, painted or
// skipped. While a recorder is attached and no window exists, the recorder
// stands in for the window, so drawing succeeds headless.
class FrameRecorder {
public:
    // Attaches a recorder (not owned), or detaches with null.
    static void attach(FrameRecorder* recorder);
    static FrameRecorder* attached();

    void record(const DrawnCell& cell) { current.push_back(cell); }
    // Called by swapBuffers: the current frame becomes the shown one.
    void frameShown();

    const std::vector<DrawnCell>& currentFrame() const { return current; }
    const std::vector<DrawnCell>& lastFrame() const { return shown; }
    int framesShown() const { return shownCount; }
    void clear();

    // The cells of a frame as text: `height` lines of `width` characters
    // from cell (left, top), each line ending in '\n'. Cells are placed by
    // their position rounded down; a later character wins its cell; empty
    // cells read as spaces.
    static std::string region(const std::vector<DrawnCell>& frame, int left, int top, int width, int height);
    // The whole 84 x 32 window.
    static std::string screen(const std::vector<DrawnCell>& frame);
    // The last character drawn into the cell, or null.
    static const DrawnCell* cellAt(const std::vector<DrawnCell>& frame, int x, int y);

private:
    std::vector<DrawnCell> current;
    std::vector<DrawnCell> shown;
    int shownCount = 0;
};

} // namespace lx
