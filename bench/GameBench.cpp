// Whole games played headless by the test bot, as fast as the loop's passes
// run without sleeping: whole games per second and passes per second, with
// the placements and rows of the games played.

#include "BenchSupport.h"

#include "play/GameStart.h"
#include "program/Program.h"
#include "program/ProgramFlow.h"
#include "support/Bot.h"

#include <lumivex/display/DisplayManager.h>
#include <lumivex/testing/EngineReset.h>
#include <lumivex/testing/FrameRecorder.h>

#include <cstdlib>

// The bot is compiled into the benchmark program here: it lives with the
// tests, and this folder builds its own sources only.

namespace lx::bench {
namespace {

// The program started as the entry starts it, headless: the recorder stands
// in for the window, and the sprites, sounds and font come from the run-time
// folder.
class HeadlessTumbra {
public:
    HeadlessTumbra() {
        engine.linkGameData();
        EngineReset::setGameReset(&resetGameManagers);
        EngineReset::freshHeadlessEngine(recorder);
        started = startTumbra();
    }
    ~HeadlessTumbra() { stopTumbra(); }
    HeadlessTumbra(const HeadlessTumbra&) = delete;
    HeadlessTumbra& operator=(const HeadlessTumbra&) = delete;

    bool started = false;

private:
    // The recorder outlives the engine's last reset, which still sees it.
    FrameRecorder recorder;
    BenchEngine engine;
};

void BM_WholeGamesHeadless(benchmark::State& state) {
    HeadlessTumbra tumbra;
    if (!tumbra.started) {
        state.SkipWithError("the program did not start");
        return;
    }
    programFlow()->seedGames(2026);
    test::Bot bot(7);
    for (auto _ : state) {
        bot.playGames(1, 100000);
    }
    const test::BotFigures& played = bot.figures();
    const auto counter = [](long value) { return benchmark::Counter(static_cast<double>(value)); };
    const auto rate = [](long value) {
        return benchmark::Counter(static_cast<double>(value), benchmark::Counter::kIsRate);
    };
    state.counters["games_per_s"] = rate(played.games);
    state.counters["passes_per_s"] = rate(played.passes);
    state.counters["passes_per_game"] =
        benchmark::Counter(static_cast<double>(played.passes) / static_cast<double>(played.games));
    state.counters["placements"] = counter(played.placements);
    state.counters["rows_cleared"] = counter(played.rowsCleared);
}
BENCHMARK(BM_WholeGamesHeadless)->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lx::bench
