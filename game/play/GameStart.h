#pragma once

#include "rules/GameEvents.h"

#include <cstdint>

// How a game starts, whoever starts it: the menu for a player, a replay for a
// recorded game. Everything a game does follows from its seed, its start
// level and its keys, pass by pass.

// The seeds games take, one each: the first is `firstSeed`, each next one
// follows from the last, so that a run seeded once plays every game
// differently and the same way every time.
void seedGames(std::uint32_t firstSeed);
// The seed for the game about to start.
std::uint32_t takeGameSeed();

// Creates the falling piece (with its panels and the game's generator,
// seeded with `seed`) and the well, and announces the start at
// `startLevel`. The music is the caller's.
void beginGame(int startLevel, std::uint32_t seed, GameKind kind = GameKind::PLAYED);
