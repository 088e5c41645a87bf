/*
 * Collects the characters the display draws and lays a collected frame out as text. A single
 * shared observer forwards each drawn cell and each buffer swap to the attached recorder, which
 * gathers cells in one list and exchanges it with the shown list at the swap. The lookups work on
 * any list of cells and share one rounding rule.
 */
#include <lumivex/testing/FrameRecorder.h>

#include "display/DisplayHooks.h"

#include <cmath>

namespace lx {
namespace {

constexpr int SCREEN_COLUMNS = 84;
constexpr int SCREEN_ROWS = 32;

// Floor, not a plain cast, which rounds towards zero: -0.5 must give cell -1, or it would land in
// column 0.
int cellIndex(float coordinate) { return static_cast<int>(std::floor(coordinate)); }

// Passes what the display draws to the attached recorder.
class RecorderEye final : public detail::DrawObserver {
public:
    void cellDrawn(const FrameCell& cell) override {
        recorder->record(DrawnCell{cell.position, cell.ch, cell.color});
    }
    void frameSwapped() override { recorder->frameShown(); }

    FrameRecorder* recorder = nullptr;
};

RecorderEye eye;

} // namespace

void FrameRecorder::attach(FrameRecorder* recorder) {
    eye.recorder = recorder;
    detail::setDrawObserver(recorder != nullptr ? &eye : nullptr);
}

FrameRecorder* FrameRecorder::attached() { return eye.recorder; }

void FrameRecorder::frameShown() {
    // The swap reuses both buffers. Afterwards current holds the older frame, which has to be
    // emptied before the next one is recorded.
    shown.swap(current);
    current.clear();
    ++shownCount;
}

void FrameRecorder::clear() {
    current.clear();
    shown.clear();
    shownCount = 0;
}

std::string FrameRecorder::region(const std::vector<DrawnCell>& frame, int left, int top, int width,
                                  int height) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    // One extra character for the line break: at width 84, row 2, column 3 is at 2 * 85 + 3 = 173.
    const auto lineLength = static_cast<std::size_t>(width) + 1;
    std::string text(lineLength * static_cast<std::size_t>(height), ' ');
    for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row) {
        text[row * lineLength + lineLength - 1] = '\n';
    }
    for (const DrawnCell& cell : frame) {
        const int column = cellIndex(cell.position.x) - left;
        const int row = cellIndex(cell.position.y) - top;
        if (column >= 0 && column < width && row >= 0 && row < height) {
            text[static_cast<std::size_t>(row) * lineLength + static_cast<std::size_t>(column)] = cell.ch;
        }
    }
    return text;
}

std::string FrameRecorder::screen(const std::vector<DrawnCell>& frame) {
    return region(frame, 0, 0, SCREEN_COLUMNS, SCREEN_ROWS);
}

// The result points into the given frame and is valid only until that vector changes.
const DrawnCell* FrameRecorder::cellAt(const std::vector<DrawnCell>& frame, int x, int y) {
    const DrawnCell* found = nullptr;
    for (const DrawnCell& cell : frame) {
        if (cellIndex(cell.position.x) == x && cellIndex(cell.position.y) == y) {
            found = &cell;
        }
    }
    return found;
}

} // namespace lx
