#pragma once

#include "rules/GameEvents.h"
#include "rules/PlaySettings.h"

#include <cstdint>

// How a game starts, whoever starts it: the menu for a player, a replay for a
// recorded game. Everything a game does follows from its seed, its start
// level, its settings and its keys, pass by pass.

// Seeds the piece randomizer with `seed`, then creates the falling piece (with
// its panels) playing with `settings` and the well, and announces the start
// at `startLevel`. The music is the caller's.
void beginGame(int startLevel, std::uint32_t seed, GameKind kind = GameKind::PLAYED,
               const PlaySettings& settings = PlaySettings());
