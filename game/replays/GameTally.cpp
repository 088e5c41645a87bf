#include "replays/GameTally.h"

#include "rules/GameEvents.h"

#include <lumivex/world/WorldManager.h>

GameTally::GameTally(int startLevel, EndHandler handler) : onEnd(std::move(handler)) {
    setType("GameTally");
    setSolidness(lx::INTANGIBLE);
    numbers.level = startLevel;
}

int GameTally::eventHandler(const lx::Event* event) {
    if (ended) {
        return 0;
    }
    if (const auto* told = event->as<EventNumbers>()) {
        numbers.score = told->getNumbers().score;
        numbers.lines = told->getNumbers().lines;
        numbers.level = told->getNumbers().level;
        numbers.clockPasses = told->getNumbers().sprintTime();
        return 0;
    }
    if (event->as<EventLose>() != nullptr) {
        ended = true;
        lx::WorldManager::getInstance().scheduleDeletion(this);
        onEnd(numbers);
        return 0;
    }
    // A game dismissed without being lost (a demo stopped by a key) has no
    // end to tell, and whoever followed it may be gone.
    if (event->as<EventEnd>() != nullptr) {
        ended = true;
        lx::WorldManager::getInstance().scheduleDeletion(this);
        return 0;
    }
    return 0;
}
