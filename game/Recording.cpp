/*
 * Ties a recorder, fed by the input manager, to the store that saves its finished replays.
 * startRecordingGames builds the pair and installs the recorder as observer; startPlayersGame then
 * announces the new game to it before the game begins.
 */
#include "Recording.h"

#include "GameStart.h"
#include "ReplayFiles.h"
#include "ReplayRecorder.h"
#include "ReplayStore.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/input/InputManager.h>

#include <memory>

namespace {

struct Recording {
    ReplayStore store{ReplayStore::defaultFolder()};
    ReplayRecorder recorder{[this](const Replay& replay) { save(replay); }};

    void save(const Replay& replay) {
        const std::string path = store.save(replay, ReplayFiles::utcNow(), {});
        if (!path.empty()) {
            lx::LogManager::getInstance().writeLog("Recording::save(): Replay saved as '%s'", path.c_str());
        }
    }
};

// Null while recording is off. Held by pointer, so that the address used by the recorder's
// callback and by the installed observer does not move.
std::unique_ptr<Recording> recording;

// The settings in force for a game starting now.
PlaySettings currentPlaySettings() { return PlaySettings{}; }

} // namespace

void startRecordingGames() {
    recording = std::make_unique<Recording>();
    lx::InputManager::getInstance().setInputObserver(&recording->recorder);
}

void stopRecordingGames() {
    if (recording) {
        // The observer goes first, so that no event reaches a destroyed recorder.
        lx::InputManager::getInstance().setInputObserver(nullptr);
        recording.reset();
    }
}

void startPlayersGame(int startLevel) {
    const std::uint32_t seed = takeGameSeed();
    if (recording) {
        recording->recorder.gameStarts(seed, startLevel, currentPlaySettings());
    }
    beginGame(startLevel, seed);
}
