/*
 * Ties an object's lifetime to its place in the world: construction takes the next id and
 * registers with WorldManager, destruction takes it out again. Drawing hands the current position
 * to the animation. setSprite looks a label up in ResourceManager and derives both the animation's
 * sprite and the object's box from it.
 */
#include <lumivex/world/Object.h>

#include "core/FreshState.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/resources/Sprite.h>
#include <lumivex/world/WorldManager.h>

namespace lx {
namespace {

// Process-wide and starting at 0; ids are never reused.
int nextObjectId = 0;

} // namespace

void detail::restartObjectIds() { nextObjectId = 0; }

// The id is set before the body runs, because addObject files the object under it.
Object::Object() : id(nextObjectId++) {
    WorldManager::getInstance().addObject(this);
    LogManager::getInstance().writeLog(3, "Object::Object() : Created object id = % d", id);
}

Object::~Object() {
    WorldManager::getInstance().removeObject(this);
    LogManager::getInstance().writeLog(3, "Object::~Object(): Destroyed object id=%d", id);
}

int Object::eventHandler(const Event* /*event*/) { return 0; }

int Object::draw() {
    animation.draw(position);
    return 0;
}

int Object::setSprite(const std::string& label) {
    const LogManager& log = LogManager::getInstance();
    Sprite* sprite = ResourceManager::getInstance().getSprite(label);
    if (sprite == nullptr) {
        log.writeLog(2, "Object::setSprite(): No such sprite '%s'", label.c_str());
        // An unknown label leaves the previous sprite and box in place.
        return -1;
    }
    log.writeLog(3, "Object::setSprite(): Setting sprite '%s' for object id=%d", label.c_str(), id);
    animation.setSprite(sprite);
    animation.setIndex(0);
    const auto width = static_cast<float>(sprite->getWidth());
    const auto height = static_cast<float>(sprite->getHeight());
    // Centred on the position: a 4 by 2 sprite puts the corner at (-2, -1).
    box = Box(Vector(-width * 0.5f, -height * 0.5f), width, height);
    return 0;
}

} // namespace lx
