// What a pass of the real game costs the whole process (every thread, the
// software renderer's included) through the real window, paced like the
// loop at one pass every 33 ms: on the title menu, in a game at level 1 with
// a key every ten passes, and with every cell of the window changing every
// pass, for comparison. Each runs with every frame painted whole (paint:0),
// with unchanged frames skipped and changed ones painted whole (paint:1), and
// with changed frames drawn and shown only where they changed (paint:2, where
// the driver can show a part of the window). Also what remembering and
// comparing a frame costs. The window benchmarks are registered only when an
// X display is there.

#include "BenchSupport.h"

#include "display/FrameMemory.h"
#include "play/Tetronimo.h"
#include "program/Program.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/core/LogManager.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/input/InputManager.h>
#include <lumivex/input/Key.h>
#include <lumivex/testing/EngineReset.h>
#include <lumivex/testing/Presentation.h>
#include <lumivex/world/EventKeyboard.h>
#include <lumivex/world/WorldManager.h>

#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <thread>

namespace lx::bench {
namespace {

constexpr int PASSES = 300;
constexpr int WARM_UP_PASSES = 30;
constexpr int PASSES_PER_KEY = 10;
constexpr auto PASS_PERIOD = std::chrono::milliseconds(33);

enum Scene : int { TITLE_MENU = 0, PLAYING = 1, WHOLE_WINDOW = 2 };
enum Painting : int { EVERY_FRAME_WHOLE = 0, CHANGED_FRAMES_WHOLE = 1, WHERE_CHANGED = 2 };

// Moves and turns, and now and then a hard drop, so that pieces lock too.
constexpr std::array<Key, 8> PLAY_KEYS = {LEFT_ARROW, RIGHT_ARROW, E,           Q,
                                          LEFT_ARROW, LEFT_ARROW,  RIGHT_ARROW, UP_ARROW};

// The program started as the entry starts it, with its real window.
class WindowedTumbra {
public:
    WindowedTumbra() {
        engine.linkGameData();
        EngineReset::setGameReset(&resetGameManagers);
        // The game manager opens the log afresh with the other managers.
        LogManager::getInstance().shutDown();
        started = startTumbra() && DisplayManager::getInstance().hasWindow();
    }
    ~WindowedTumbra() { stopTumbra(); }
    WindowedTumbra(const WindowedTumbra&) = delete;
    WindowedTumbra& operator=(const WindowedTumbra&) = delete;

    bool started = false;

private:
    BenchEngine engine;
};

void tap(Key key) {
    InputManager::deliver(EventKeyboard(key, KEY_PRESSED));
    InputManager::deliver(EventKeyboard(key, KEY_RELEASED));
}

// The benchmark's window is never given the keyboard focus, and a game pauses
// when its window loses it: the game measured is one being played.
void keepPlaying() {
    const ObjectList objects = WorldManager::getInstance().copyObjects();
    for (int i = 0; i < objects.getCount(); ++i) {
        if (auto* piece = dynamic_cast<Tetronimo*>(objects.at(i)); piece != nullptr && piece->isPaused()) {
            piece->resume();
        }
    }
}

// Every cell of the window, in characters and colours that move on every pass.
void drawWholeWindow(int pass) {
    DisplayManager& display = DisplayManager::getInstance();
    const int columns = display.getHorizontalChars();
    const int rows = display.getVerticalChars();
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            display.drawCh(Vector(static_cast<float>(x), static_cast<float>(y)),
                           static_cast<char>('!' + (x + y + pass) % 94),
                           static_cast<Color>((x + pass) % 20 - 1));
        }
    }
}

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs `passes` passes of the loop at its period; what comes before each
// pass (keys, extra cells) depends on the scene.
void runPaced(Scene scene, int passes) {
    GameManager& game = GameManager::getInstance();
    auto next = std::chrono::steady_clock::now();
    for (int pass = 0; pass < passes; ++pass) {
        if (scene == PLAYING && pass % PASSES_PER_KEY == 0) {
            keepPlaying();
            tap(PLAY_KEYS[static_cast<std::size_t>(pass / PASSES_PER_KEY) % PLAY_KEYS.size()]);
        }
        if (scene == WHOLE_WINDOW) {
            drawWholeWindow(pass);
        }
        game.runPass();
        next += PASS_PERIOD;
        std::this_thread::sleep_until(next);
    }
}

void BM_GamePassCost(benchmark::State& state) {
    const auto scene = static_cast<Scene>(state.range(0));
    const auto painting = static_cast<Painting>(state.range(1));
    WindowedTumbra tumbra;
    if (!tumbra.started) {
        state.SkipWithError("the program did not start with a window");
        return;
    }
    DisplayManager& display = DisplayManager::getInstance();
    display.setSkipUnchangedFrames(painting != EVERY_FRAME_WHOLE);
    setPartialPresentation(painting == WHERE_CHANGED);
    if (painting == WHERE_CHANGED && !presentationCounts().partialAvailable) {
        state.SkipWithError("the graphics driver cannot show a part of the window");
        return;
    }
    if (scene == PLAYING) {
        tap(ENTER); // from the menu into a game at level 1
    }
    runPaced(scene, WARM_UP_PASSES);
    double cpuSeconds = 0;
    long painted = 0;
    long long pixels = 0;
    const PresentationCounts countsBefore = presentationCounts();
    for (auto _ : state) {
        const double cpuBefore = processCpuSeconds();
        const long paintedBefore = display.getFramesPainted();
        const long long pixelsBefore = presentationCounts().pixelsPresented;
        runPaced(scene, PASSES);
        cpuSeconds += processCpuSeconds() - cpuBefore;
        painted += display.getFramesPainted() - paintedBefore;
        pixels += presentationCounts().pixelsPresented - pixelsBefore;
    }
    const double passes = static_cast<double>(state.iterations()) * PASSES;
    const double windowPixels =
        display.getHorizontalPixels() * static_cast<double>(display.getVerticalPixels());
    state.counters["cpu_ms_per_pass"] = cpuSeconds * 1000.0 / passes;
    state.counters["painted_share"] = static_cast<double>(painted) / passes;
    // Of the window's pixels, the share put on the screen per pass.
    state.counters["presented_share"] = static_cast<double>(pixels) / (passes * windowPixels);
    // How the painted frames reached the screen: whole, or where they changed.
    const PresentationCounts counts = presentationCounts();
    state.counters["whole_share"] =
        static_cast<double>(counts.wholeFrames - countsBefore.wholeFrames) / passes;
    state.counters["partial_share"] =
        static_cast<double>(counts.partialFrames - countsBefore.partialFrames) / passes;
    state.counters["cpu_ms_per_painted"] =
        painted == 0 ? 0.0 : cpuSeconds * 1000.0 / static_cast<double>(painted);
}

// Remembering a frame of `cells` cells and comparing it with the same frame
// on screen: the whole of what an unchanged pass adds to drawing.
void BM_FrameComparison(benchmark::State& state) {
    const auto cells = static_cast<int>(state.range(0));
    FrameMemory memory;
    const auto drawFrame = [&memory, cells] {
        for (int i = 0; i < cells; ++i) {
            memory.add(FrameCell{Vector(static_cast<float>(i % 84), static_cast<float>(i / 84)),
                                 static_cast<char>('!' + i % 94), static_cast<Color>(i % 20 - 1)});
        }
    };
    drawFrame();
    memory.shown(0);
    const AllocationMeter meter;
    for (auto _ : state) {
        drawFrame();
        bool show = memory.mustShow(1);
        benchmark::DoNotOptimize(show);
        memory.skipped();
    }
    meter.report(state);
}
BENCHMARK(BM_FrameComparison)->ArgName("cells")->Arg(1000)->Arg(84 * 32)->Unit(benchmark::kMicrosecond);

const bool registered = [] {
    if (!haveDisplay()) {
        std::fputs("BM_GamePassCost skipped: no X display (run under xvfb-run)\n", stderr);
        return false;
    }
    benchmark::RegisterBenchmark("BM_GamePassCost", BM_GamePassCost)
        ->ArgNames({"scene", "paint"})
        ->ArgsProduct(
            {{TITLE_MENU, PLAYING, WHOLE_WINDOW}, {EVERY_FRAME_WHOLE, CHANGED_FRAMES_WHOLE, WHERE_CHANGED}})
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
} // namespace lx::bench
