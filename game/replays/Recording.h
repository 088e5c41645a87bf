#pragma once

#include "files/ReplayStore.h"
#include "replays/ReplayRecorder.h"
#include "rules/FinishedGame.h"
#include "rules/PlaySettings.h"

#include <cstdint>
#include <string>
#include <vector>

// The recording of a player's games and the replay folder they are saved in.
// Its recorder is to be shown every input and pass (see observer()).
class Recording {
public:
    // Saves in `replayFolder`; "" saves nothing.
    explicit Recording(std::string replayFolder);
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // What follows the input of every pass while the run records.
    lx::InputObserver& observer() { return recorder; }
    // Records the game that starts now (see ReplayRecorder::gameStarts).
    void gameStarts(std::uint32_t seed, int startLevel, const PlaySettings& settings);
    bool isRecording() const { return recorder.isRecording(); }
    // The passes of the game under way so far.
    int passesSoFar() const { return recorder.passesSoFar(); }
    // See ReplayRecorder::leaveWithEscape.
    void leaveWithEscape() { recorder.leaveWithEscape(); }

    // Saves the replay of the game under way, ended as `game` says, named
    // from its end time and score; the replays of `kept` stay, older others go.
    void save(const FinishedGame& game, const std::vector<ReplayStore::KeptGame>& kept);
    // Another try at a save that had to wait; nothing when none waits.
    void retryPending() { store.retryPending(); }

private:
    ReplayRecorder recorder;
    ReplayStore store;
};
