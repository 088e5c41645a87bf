// The real game loop with the system clock: how evenly it keeps its 33 ms
// pass period over 300 passes with an otherwise empty world.

#include "BenchSupport.h"

#include "core/GameManager.h"
#include "core/LogManager.h"
#include "display/DisplayManager.h"
#include "world/Event.h"
#include "world/EventStep.h"
#include "world/Object.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace lx::bench {
namespace {

constexpr int PASSES = 300;

// Notes the time of every step event and ends the game after `passes`.
class PassTimer : public Object {
public:
    explicit PassTimer(int passes) : wanted(passes) { times.reserve(static_cast<std::size_t>(passes)); }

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

    int wanted;
    std::vector<std::chrono::steady_clock::time_point> times;
};

void BM_GameLoopPeriod(benchmark::State& state) {
    BenchEngine engine;
    engine.linkFont();
    GameManager& game = GameManager::getInstance();
    // The game manager opens the log afresh with the other managers.
    LogManager::getInstance().shutDown();
    game.startUp();
    auto* timer = new PassTimer(PASSES);
    for (auto _ : state) {
        game.run();
    }
    std::vector<double> periods;
    for (std::size_t i = 1; i < timer->times.size(); ++i) {
        periods.push_back(
            std::chrono::duration<double, std::milli>(timer->times[i] - timer->times[i - 1]).count());
    }
    const auto passes = static_cast<double>(timer->times.size());
    const bool withWindow = DisplayManager::getInstance().getWindow() != nullptr;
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
    state.counters["worst_ms"] = *std::max_element(periods.begin(), periods.end());
    state.counters["best_ms"] = *std::min_element(periods.begin(), periods.end());
    state.counters["over_34ms"] = static_cast<double>(late);
    state.counters["window"] = withWindow ? 1 : 0;
}
BENCHMARK(BM_GameLoopPeriod)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lx::bench
