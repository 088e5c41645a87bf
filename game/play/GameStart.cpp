#include "play/GameStart.h"

#include "files/Settings.h"
#include "play/ClearBanner.h"
#include "play/ClearBurst.h"
#include "play/Grid.h"
#include "play/LevelBanner.h"
#include "play/Tetronimo.h"
#include "rules/GameEvents.h"

#include <lumivex/world/WorldManager.h>

namespace {

std::uint32_t nextSeed = 1;

// A step of a 32-bit mixing sequence: consecutive seeds share no pattern.
std::uint32_t followingSeed(std::uint32_t seed) {
    std::uint32_t mixed = seed + 0x9E3779B9u;
    mixed = (mixed ^ (mixed >> 16)) * 0x85EBCA6Bu;
    mixed = (mixed ^ (mixed >> 13)) * 0xC2B2AE35u;
    return mixed ^ (mixed >> 16);
}

} // namespace

void seedGames(std::uint32_t firstSeed) { nextSeed = firstSeed; }

std::uint32_t takeGameSeed() {
    const std::uint32_t seed = nextSeed;
    nextSeed = followingSeed(seed);
    return seed;
}

void beginGame(int startLevel, std::uint32_t seed, GameKind kind) {
    auto* piece = new Tetronimo(seed);
    piece->setGrid(new Grid);
    // Pictures only: a game plays the same with or without them.
    if (currentSettings().effects) {
        new ClearBurst;
        new ClearBanner;
        new LevelBanner;
    }
    const EventStart start(startLevel, kind);
    lx::WorldManager::getInstance().sendEvent(&start);
}
