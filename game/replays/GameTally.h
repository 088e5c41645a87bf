#pragma once

#include "files/ReplayFormat.h"

#include <lumivex/world/Object.h>

#include <functional>

// Follows one game from its start to its end ("lose": a top-out, or Escape)
// and tells how it ended: the score, lines and level it ended with, as the
// score panel last told them. Made as the game starts; it goes with the
// game, and says nothing when the game is dismissed ("end") before it is
// lost.
class GameTally : public lx::Object {
public:
    // Called once, at the end, with the numbers (passes left at 1: the
    // passes are counted by whoever follows the input).
    using EndHandler = std::function<void(const ReplayEnd& numbers)>;

    GameTally(int startLevel, EndHandler onEnd);

    int eventHandler(const lx::Event* event) override;

    // The numbers as they stand. Escape empties the panel without telling,
    // so they stay those of the last change.
    const ReplayEnd& getNumbers() const { return numbers; }

protected:
    ~GameTally() override = default;

private:
    ReplayEnd numbers;
    EndHandler onEnd;
    bool ended = false;
};
