// One frame through the real window (under Xvfb with the software renderer):
// a number of cells drawn with drawCh, then swapBuffers. Registered only when
// an X display is there.

#include "BenchSupport.h"

#include "display/DisplayManager.h"

#include <cstdio>

namespace lx::bench {
namespace {

constexpr int ALL_CELLS = 84 * 32;

void BM_DisplayFrame(benchmark::State& state) {
    BenchEngine engine;
    engine.linkFont();
    DisplayManager& display = DisplayManager::getInstance();
    if (display.startUp() != 0) {
        state.SkipWithError("no window could be opened");
        return;
    }
    const auto cells = static_cast<int>(state.range(0));
    const int columns = display.getHorizontalChars();
    // A first frame outside the measurement builds the glyph cache.
    for (int i = 0; i < ALL_CELLS; ++i) {
        display.drawCh(Vector(static_cast<float>(i % columns), static_cast<float>(i / columns)),
                       static_cast<char>('!' + i % 94), static_cast<Color>(i % 20 - 1));
    }
    display.swapBuffers();
    const AllocationMeter meter;
    for (auto _ : state) {
        for (int i = 0; i < cells; ++i) {
            display.drawCh(Vector(static_cast<float>(i % columns), static_cast<float>(i / columns)),
                           static_cast<char>('!' + i % 94), static_cast<Color>(i % 20 - 1));
        }
        display.swapBuffers();
    }
    meter.report(state);
    state.counters["cells"] = cells;
}

const bool registered = [] {
    if (!haveDisplay()) {
        std::fputs("BM_DisplayFrame skipped: no X display (run under xvfb-run)\n", stderr);
        return false;
    }
    benchmark::RegisterBenchmark("BM_DisplayFrame", BM_DisplayFrame)
        ->ArgName("cells")
        ->Arg(0)
        ->Arg(1000)
        ->Arg(ALL_CELLS)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    return true;
}();

} // namespace
} // namespace lx::bench
