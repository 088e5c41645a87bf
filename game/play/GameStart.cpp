#include "play/GameStart.h"

#include "play/Grid.h"
#include "play/Tetronimo.h"
#include "rules/GameEvents.h"

#include <lumivex/world/WorldManager.h>

#include <cstdlib>

void beginGame(int startLevel, std::uint32_t seed, GameKind kind, const PlaySettings& settings) {
    std::srand(seed);
    auto* piece = new Tetronimo(settings);
    piece->setGrid(new Grid);
    const EventStart start(startLevel, kind);
    lx::WorldManager::getInstance().sendEvent(&start);
}
