#pragma once

#include "files/ReplayFormat.h"
#include "files/Settings.h"
#include "rules/Bindings.h"

#include <lumivex/input/InputSource.h>

#include <cstdint>
#include <functional>
#include <vector>

// Records every game as a replay: what it started from, the keyboard and
// focus events of every pass from the one that starts it to its end, and the
// end. Installed as the input manager's observer for the whole run; a game
// is recorded only when it is started through it.
//
// Keys are written as the default bindings name their actions, so that a
// replay plays the same with any player's bindings: a player's rotate key
// "x" is written "e", and a default key the player has unbound (which does
// nothing in their game) is left out.
class ReplayRecorder : public lx::InputObserver {
public:
    // Called with each finished game's replay.
    using Finished = std::function<void(const Replay& replay)>;

    explicit ReplayRecorder(Finished onFinished);

    // Starts recording a game that starts now, in the delivery of the event
    // that started it: that event and those before it in the pass were the
    // menu's. `settings` are the player's: the replay keeps those that change
    // play, and writes keys as the default bindings name their actions.
    // Makes the tally that will end it.
    void gameStarts(std::uint32_t seed, int startLevel, const Settings& settings);

    void inputDelivered(const lx::InputEvent& event) override;
    void passInputTaken() override { inputTaken = true; }
    void passEnded() override;

private:
    void gameEnds(const ReplayEnd& numbers);
    void keepPassEvents();
    // The key as the default bindings name it; NO_KEY when it does nothing.
    lx::Key writtenKey(lx::Key key) const;

    Finished onFinished;
    Replay replay;
    Bindings playerKeys;
    bool recording = false;
    int pass = 1;
    std::vector<ReplayEvent> passEvents;
    // Between the pass's input and its end the world has moved already: a
    // game started there (by keys an ended game kept for the step) plays
    // its first pass in the next one.
    bool inputTaken = false;
    bool startsNextPass = false;
};
