#include "replays/GameTally.h"

#include "rules/GameEvents.h"
#include "screens/Score.h"

#include <lumivex/world/WorldManager.h>

namespace {

// The score panel, found again each time: it lives as long as the program,
// but nothing here may count on that.
const Score* scorePanel() {
    return static_cast<const Score*>(lx::WorldManager::getInstance().firstOfType("Score"));
}

} // namespace

GameTally::GameTally(int startLevel, EndHandler handler) : onEnd(std::move(handler)) {
    setType("GameTally");
    setSolidness(lx::INTANGIBLE);
    numbers.level = startLevel;
}

void GameTally::takeNumbers() {
    const Score* score = scorePanel();
    // Escape empties the panel before the game's end is announced: the
    // numbers stay those taken at the last change.
    if (score != nullptr && score->isActive()) {
        numbers.score = score->getScore();
        numbers.lines = score->getLines();
        numbers.level = score->getLevel();
    }
}

int GameTally::eventHandler(const lx::Event* event) {
    if (ended) {
        return 0;
    }
    // The panel has taken each of these before this object, made after it,
    // hears of them.
    if (event->as<EventScore>() != nullptr || event->as<EventLevel>() != nullptr) {
        takeNumbers();
        return 0;
    }
    if (event->as<EventLose>() != nullptr) {
        takeNumbers();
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
