#pragma once

#include "rules/Bindings.h"
#include "rules/GameMode.h"

// What a game is played with besides its seed and start level: the keys, the
// auto-shift timings, whether the ghost shows at the start and whether clears
// and new levels are shown off (pictures only: play is the same without them). Handed to each
// game as a value by whoever starts it.
struct PlaySettings {
    Bindings bindings;
    int dasMs = 167;
    int arrMs = 33;
    bool ghost = true;
    bool effects = true;
    // The game itself: its end, scoring, levels, fall and lock.
    GameMode mode = GameMode::CLASSIC;
};
