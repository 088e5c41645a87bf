/*
 * Sends named signals through the world and picks the other object out of a collision.
 */
#include "Garden.h"

#include <lumivex/world/WorldManager.h>

namespace garden {

void broadcast(const char* type) {
    const Signal signal(type);
    lx::WorldManager::getInstance().sendEvent(&signal);
}

// If self is neither object, the first is returned.
lx::Object* otherParty(const lx::EventCollision* collision, const lx::Object* self) {
    return collision->getObject1() == self ? collision->getObject2() : collision->getObject1();
}

} // namespace garden
