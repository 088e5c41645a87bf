#include "Garden.h"

#include <lumivex/world/EventCollision.h>
#include <lumivex/world/WorldManager.h>

namespace garden {

void broadcast(const char* type) {
    const Signal signal(type);
    lx::WorldManager::getInstance().sendEvent(&signal);
}

lx::Object* otherParty(const lx::Event* collision, const lx::Object* self) {
    const auto* event = static_cast<const lx::EventCollision*>(collision);
    return event->getObject1() == self ? event->getObject2() : event->getObject1();
}

} // namespace garden
