#pragma once

#include "rules/GameEvents.h"
#include "rules/PlaySettings.h"

#include <cstdint>

// How a game starts, whoever starts it: the menu for a player, a replay for a
// recorded game. Everything a game does follows from its seed, its start
// level, its settings and its keys, pass by pass.

// Creates the falling piece (with its panels and the game's generator, seeded
// with `seed`) playing with `settings`, the well and, when the settings show
// them, the clears' effects, and announces the start at `startLevel`. The
// music is the caller's.
void beginGame(int startLevel, std::uint32_t seed, GameKind kind = GameKind::PLAYED,
               const PlaySettings& settings = PlaySettings());
