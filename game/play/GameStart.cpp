/*
 * Builds a game's objects in an order the steps rely on: the piece first, the well handed to it,
 * the optional pictures, and EventStart last, so that they all exist when it is sent.
 */
#include "play/GameStart.h"

#include "play/ClearBanner.h"
#include "play/ClearBurst.h"
#include "play/Grid.h"
#include "play/LevelBanner.h"
#include "play/Tetronimo.h"
#include "rules/GameEvents.h"

#include <lumivex/world/WorldManager.h>

void beginGame(int startLevel, std::uint32_t seed, GameKind kind, const PlaySettings& settings) {
    auto* piece = new Tetronimo(seed, settings);
    piece->setGrid(new Grid);
    // Pictures only: a game plays the same with or without them.
    if (settings.effects) {
        new ClearBurst;
        new ClearBanner;
        new LevelBanner;
    }
    const EventStart start(startLevel, kind, settings.mode);
    lx::WorldManager::getInstance().sendEvent(&start);
}
