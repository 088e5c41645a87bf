// One frame through the real window (under Xvfb with the software renderer):
// a number of cells drawn with drawCh, then swapBuffers, batched into one
// draw call and, for comparison, drawn cell by cell. Every frame differs from
// the one on screen, so none is skipped: frames alternate between two
// patterns that differ in every cell (changed:0), or in four cells only
// (changed:4), which are drawn and shown where they changed where the driver
// can. Also the time from a cold start to the first frame on screen.
// Registered only when an X display is there.

#include "BenchSupport.h"

#include "program/Assets.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/core/LogManager.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/testing/PerCellReference.h>

#include <chrono>
#include <cstdio>

namespace lx::bench {
namespace {

constexpr int ALL_CELLS = 84 * 32;
constexpr int GAME_FRAME_CELLS = 1000;

// Cells from the top left, in characters and colours moved on by `shift`
// in the first `shifted` cells (all of them when 0).
void drawCells(DisplayManager& display, int cells, int shift = 0, int shifted = 0) {
    const int columns = display.getHorizontalChars();
    for (int i = 0; i < cells; ++i) {
        const int moved = shifted == 0 || i < shifted ? i + shift : i;
        display.drawCh(Vector(static_cast<float>(i % columns), static_cast<float>(i / columns)),
                       static_cast<char>('!' + moved % 94), static_cast<Color>(moved % 20 - 1));
    }
}

void BM_DisplayFrame(benchmark::State& state) {
    BenchEngine engine;
    engine.linkFont();
    DisplayManager& display = DisplayManager::getInstance();
    if (display.startUp() != 0) {
        state.SkipWithError("no window could be opened");
        return;
    }
    setPerCellReference(state.range(0) == 0);
    const auto cells = static_cast<int>(state.range(1));
    const auto changed = static_cast<int>(state.range(2));
    // A first frame outside the measurement builds the glyph cache and grows
    // the batch to a full window.
    drawCells(display, ALL_CELLS);
    display.swapBuffers();
    const long paintedBefore = display.getFramesPainted();
    const AllocationMeter meter;
    int shift = 0;
    for (auto _ : state) {
        shift = 1 - shift;
        drawCells(display, cells, shift, changed);
        display.swapBuffers();
    }
    meter.report(state);
    state.counters["cells"] = cells;
    state.counters["painted_share"] = static_cast<double>(display.getFramesPainted() - paintedBefore) /
                                      static_cast<double>(state.iterations());
}

// From nothing to the first frame shown: the engine's managers start (log,
// window, font, input, world, resources), the game loads its assets, and one
// pass of the loop draws a game-sized frame and shows it.
void BM_StartToFirstFrame(benchmark::State& state) {
    BenchEngine engine;
    engine.linkGameData();
    GameManager& game = GameManager::getInstance();
    for (auto _ : state) {
        LogManager::getInstance().shutDown();
        const auto start = std::chrono::steady_clock::now();
        game.startUp();
        loadAssets();
        drawCells(DisplayManager::getInstance(), GAME_FRAME_CELLS);
        game.runPass();
        const auto shown = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
        game.shutDown();
    }
}

const bool registered = [] {
    if (!haveDisplay()) {
        std::fputs("BM_DisplayFrame and BM_StartToFirstFrame skipped: no X display (run under xvfb-run)\n",
                   stderr);
        return false;
    }
    benchmark::RegisterBenchmark("BM_DisplayFrame", BM_DisplayFrame)
        ->ArgNames({"batched", "cells", "changed"})
        ->ArgsProduct({{0, 1}, {GAME_FRAME_CELLS, ALL_CELLS}, {0, 4}})
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::RegisterBenchmark("BM_StartToFirstFrame", BM_StartToFirstFrame)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
} // namespace lx::bench
