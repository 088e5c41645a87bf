// The real game loop with the system clock: how evenly it keeps its 33 ms
// pass period over 300 passes, with an empty world and with a busy game frame
// of 1,000 drawn cells.

#include "BenchSupport.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/core/LogManager.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/world/Event.h>
#include <lumivex/world/EventStep.h>
#include <lumivex/world/Object.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace lx::bench {
namespace {

constexpr int PASSES = 300;
constexpr int BUSY_FRAME_CELLS = 1000;

// Notes the time of every step event, draws `cells` characters each pass and
// ends the game after `passes`.
class PassTimer : public Object {
public:
    PassTimer(int passes, int cellsPerFrame) : wanted(passes), cells(cellsPerFrame) {
        times.reserve(static_cast<std::size_t>(passes));
    }

    int eventHandler(const Event* event) override {
        if (event->getType() != STEP_EVENT) {
            return 0;
        }
        times.push_back(std::chrono::steady_clock::now());
        if (static_cast<int>(times.size()) >= wanted) {
            GameManager::getInstance().setGameOver();
        }
        return 1;
    }

    int draw() override {
        DisplayManager& display = DisplayManager::getInstance();
        const int columns = display.getHorizontalChars();
        for (int i = 0; i < cells; ++i) {
            display.drawCh(Vector(static_cast<float>(i % columns), static_cast<float>(i / columns)),
                           static_cast<char>('!' + i % 94), static_cast<Color>(i % 20 - 1));
        }
        return 0;
    }

    int wanted;
    int cells;
    std::vector<std::chrono::steady_clock::time_point> times;
};

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

void BM_GameLoopPeriod(benchmark::State& state) {
    BenchEngine engine;
    engine.linkFont();
    GameManager& game = GameManager::getInstance();
    // The game manager opens the log afresh with the other managers.
    LogManager::getInstance().shutDown();
    game.startUp();
    auto* timer = new PassTimer(PASSES, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        game.run();
    }
    std::vector<double> periods;
    for (std::size_t i = 1; i < timer->times.size(); ++i) {
        periods.push_back(
            std::chrono::duration<double, std::milli>(timer->times[i] - timer->times[i - 1]).count());
    }
    const auto passes = static_cast<double>(timer->times.size());
    const bool withWindow = DisplayManager::getInstance().hasWindow();
    game.shutDown(); // deletes the timer with the rest of the world
    if (periods.empty()) {
        state.SkipWithError("the loop ran no passes");
        return;
    }
    double sum = 0;
    for (const double period : periods) {
        sum += period;
    }
    const auto late = std::count_if(periods.begin(), periods.end(), [](double p) { return p > 34.0; });
    state.counters["passes"] = passes;
    state.counters["mean_ms"] = sum / static_cast<double>(periods.size());
    state.counters["p99_ms"] = percentile(periods, 0.99);
    state.counters["worst_ms"] = *std::max_element(periods.begin(), periods.end());
    state.counters["best_ms"] = *std::min_element(periods.begin(), periods.end());
    state.counters["over_34ms"] = static_cast<double>(late);
    state.counters["window"] = withWindow ? 1 : 0;
}
BENCHMARK(BM_GameLoopPeriod)
    ->ArgName("cells")
    ->Arg(0)
    ->Arg(BUSY_FRAME_CELLS)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lx::bench
