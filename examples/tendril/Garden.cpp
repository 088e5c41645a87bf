#include "Garden.h"

#include <lumivex/world/EventCollision.h>
#include <lumivex/world/WorldManager.h>

#include <filesystem>
#include <system_error>

namespace garden {

void broadcast(const char* type) {
    const Signal signal(type);
    lx::WorldManager::getInstance().sendEvent(&signal);
}

lx::Object* otherParty(const lx::Event* collision, const lx::Object* self) {
    const auto* event = static_cast<const lx::EventCollision*>(collision);
    return event->getObject1() == self ? event->getObject2() : event->getObject1();
}

std::string runtimeFile(const std::string& name) {
    // The build puts the files beside the program, which may be started from
    // any folder; a program that cannot find itself looks in the working one.
    std::error_code failure;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure) {
        return name;
    }
    return (program.parent_path() / name).string();
}

} // namespace garden
