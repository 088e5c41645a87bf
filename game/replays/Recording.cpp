/*
 * Joins the recorder, which gathers a game's input, to the store, which writes it out as a replay.
 */
#include "replays/Recording.h"

#include <lumivex/core/LogManager.h>

Recording::Recording(std::string replayFolder) : store(std::move(replayFolder)) {}

void Recording::gameStarts(std::uint32_t seed, int startLevel, const PlaySettings& settings) {
    recorder.gameStarts(seed, startLevel, settings);
}

void Recording::save(const FinishedGame& game, const std::vector<ReplayStore::KeptGame>& kept) {
    // With no game being recorded there is nothing to finish, and the store is left alone.
    if (!recorder.isRecording()) {
        return;
    }
    const std::string path = store.save(recorder.finish(game), game.ended, kept);
    if (!path.empty()) {
        lx::LogManager::getInstance().writeLog("Recording::save(): Replay saved as '%s'", path.c_str());
    }
}
