#pragma once

#include "files/ReplayFormat.h"
#include "rules/Bindings.h"
#include "rules/FinishedGame.h"
#include "rules/PlaySettings.h"

#include <lumivex/input/InputSource.h>

#include <cstdint>
#include <vector>

// Records every game as a replay: what it started from, the keyboard and
// focus events of every pass from the one that starts it to its end, and the
// end. Installed as the input manager's observer for the whole run; a game
// is recorded only when it is started through it, and is over when its end
// is given.
//
// Keys are written as the default bindings name their actions, so that a
// replay plays the same with any player's bindings: a player's rotate key
// "x" is written "e", and a default key the player has unbound (which does
// nothing in their game) is left out.
class ReplayRecorder : public lx::InputObserver {
public:
    // Starts recording a game that starts now, in the delivery of the event
    // that started it: that event and those before it in the pass were the
    // menu's. `settings` are the player's: the replay keeps those that change
    // play, and writes keys as the default bindings name their actions.
    void gameStarts(std::uint32_t seed, int startLevel, const PlaySettings& settings);

    bool isRecording() const { return recording; }
    // The passes of the game recorded so far, the one under way included.
    int passesSoFar() const { return pass; }
    // A game ended from outside its passes (the window closed, a stop
    // signal) is left as with Escape at the start of the next pass, so that
    // it plays back to the same end.
    void leaveWithEscape();
    // The game has ended as `game` says: its replay, and recording stops.
    Replay finish(const FinishedGame& game);

    void inputDelivered(const lx::InputEvent& event) override;
    void passInputTaken() override { inputTaken = true; }
    void passEnded() override;

private:
    void keepPassEvents();
    // The key as the default bindings name it; NO_KEY when it does nothing.
    lx::Key writtenKey(lx::Key key) const;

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
