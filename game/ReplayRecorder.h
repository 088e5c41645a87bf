#pragma once

#include "ReplayFormat.h"

#include <lumivex/input/InputSource.h>

#include <cstdint>
#include <functional>
#include <vector>

// The settings that change play, as a replay keeps them.
struct PlaySettings {
    int dasMs = 167;
    int arrMs = 33;
    bool ghost = true;
};

// Records every game as a replay: what it started from, the keyboard and
// focus events of every pass from the one that starts it to its end, and the
// end. Installed as the input manager's observer for the whole run; a game
// is recorded only when it is started through it.
class ReplayRecorder : public lx::InputObserver {
public:
    // Called with each finished game's replay.
    using Finished = std::function<void(const Replay& replay)>;

    explicit ReplayRecorder(Finished onFinished);

    // Starts recording a game that starts now, in the delivery of the event
    // that started it: that event and those before it in the pass were the
    // menu's. Makes the tally that will end it.
    void gameStarts(std::uint32_t seed, int startLevel, const PlaySettings& settings);
    bool isRecording() const { return recording; }

    void inputDelivered(const lx::InputEvent& event) override;
    void passEnded() override;

private:
    void gameEnds(const ReplayEnd& numbers);
    void keepPassEvents();

    Finished onFinished;
    Replay replay;
    bool recording = false;
    int pass = 1;
    std::vector<ReplayEvent> passEvents;
};
