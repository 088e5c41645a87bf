// Replays of whole games played by the test bot: the size of a replay per
// minute of play, and how fast a replay is checked without a window (passes
// per second, as --verify runs them).

#include "BenchSupport.h"

#include "files/ReplayFormat.h"
#include "play/GameStart.h"
#include "program/Program.h"
#include "program/ProgramFlow.h"
#include "replays/ReplayPlayer.h"
#include "support/Bot.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/input/InputManager.h>
#include <lumivex/testing/EngineReset.h>
#include <lumivex/testing/FrameRecorder.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace lx::bench {
namespace {

constexpr double PASS_SECONDS = 0.033;

std::vector<Replay> savedReplays(const std::filesystem::path& folder) {
    std::vector<Replay> replays;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (ReplayReading reading = parseReplay(text.str()); reading.replay) {
            replays.push_back(std::move(*reading.replay));
        }
    }
    return replays;
}

// Games played by the bot with recording on, as a player's are.
std::vector<Replay> recordBotGames(FrameRecorder& recorder, int games) {
    EngineReset::setGameReset(&resetGameManagers);
    EngineReset::freshHeadlessEngine(recorder);
    if (!startTumbra()) {
        return {};
    }
    programFlow()->seedGames(2026);
    test::Bot bot(11);
    bot.playGames(games, static_cast<long>(games) * 5000);
    stopTumbra();
    return savedReplays(std::filesystem::current_path() / "data" / "tumbra" / "replays");
}

// Plays a replay as --verify does; answers the passes run.
long checkReplay(FrameRecorder& recorder, const Replay& replay) {
    EngineReset::freshHeadlessEngine(recorder);
    startTumbra(StartFor::CHECKING);
    ReplayPlayer player(replay, ReplayPlayer::Purpose::CHECKING);
    InputManager::getInstance().setInputSource(&player);
    GameManager& game = GameManager::getInstance();
    game.setPaced(false);
    game.run();
    const long passes = player.getPass();
    stopTumbra();
    return passes;
}

void BM_ReplayCheck(benchmark::State& state) {
    BenchEngine engine;
    engine.linkGameData();
    FrameRecorder recorder;
    const std::vector<Replay> replays = recordBotGames(recorder, 10);
    if (replays.empty()) {
        state.SkipWithError("no game was recorded");
        return;
    }
    double bytes = 0;
    double recordedPasses = 0;
    for (const Replay& replay : replays) {
        bytes += static_cast<double>(serialiseReplay(replay).size());
        recordedPasses += replay.end.passes;
    }
    long passesRun = 0;
    for (auto _ : state) {
        for (const Replay& replay : replays) {
            passesRun += checkReplay(recorder, replay);
        }
    }
    state.counters["passes_per_s"] =
        benchmark::Counter(static_cast<double>(passesRun), benchmark::Counter::kIsRate);
    state.counters["bytes_per_minute"] = benchmark::Counter(bytes / (recordedPasses * PASS_SECONDS / 60.0));
    state.counters["minutes_played"] = benchmark::Counter(recordedPasses * PASS_SECONDS / 60.0);
}
BENCHMARK(BM_ReplayCheck)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lx::bench
