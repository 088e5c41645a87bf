/*
 * Places a seed at random inside the walls and removes it when the vine meets it or the round is
 * cleared. Being eaten is announced by a broadcast, which the scoreboard answers with a new seed
 * and the vine with growth.
 */
#include "Seed.h"

#include "Garden.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/world/EventCollision.h>
#include <lumivex/world/WorldManager.h>

#include <cstdlib>
#include <string>

Seed::Seed() {
    setType(garden::SEED);
    setSolidness(lx::PASSABLE);
    setAltitude(2);
    setSprite("seed");
    // After setSprite, which fits the box to the sprite.
    setBox(garden::SEED_BOX);
    // Comes last, because the search for a free cell tests for overlaps with the seed's own box.
    placeOnFreeCell();
}

void Seed::placeOnFreeCell() {
    const lx::WorldManager& world = lx::WorldManager::getInstance();
    // A full garden is not worth a search: after a few hundred tries the seed
    // settles where it last looked.
    for (int attempt = 0; attempt < 500; ++attempt) {
        // The remainder is 0 to 57, giving columns 13 to 70 between the walls on 12 and 71. Rows
        // likewise run from 4 to 27.
        const int column = garden::LEFT + 1 + std::rand() % (garden::WIDTH - 2);
        const int row = garden::TOP + 1 + std::rand() % (garden::HEIGHT - 2);
        setPosition(garden::cellCentre(column, row));
        if (world.collisionsAt(this, getPosition()).isEmpty()) {
            return;
        }
    }
}

int Seed::eventHandler(const lx::Event* event) {
    const std::string& kind = event->getType();
    if (const auto* collision = event->as<lx::EventCollision>()) {
        if (!eaten && garden::otherParty(collision, this)->getType() == garden::VINE) {
            beEaten();
        }
        return 1;
    }
    if (kind == garden::RESTART_EVENT) {
        lx::WorldManager::getInstance().scheduleDeletion(this);
        return 1;
    }
    return 0;
}

void Seed::beEaten() {
    // Set before the broadcast, so that a further collision cannot score the same seed again.
    eaten = true;
    lx::WorldManager::getInstance().scheduleDeletion(this);
    if (lx::Sound* bite = lx::ResourceManager::getInstance().getSound("bite")) {
        bite->play();
    }
    garden::broadcast(garden::SEED_EATEN_EVENT);
}
