/*
 * Keeps sprites in the first spriteCount slots of a fixed array, the range that both lookup and
 * shutdown walk. One instance, built on the first getInstance call, serves the whole program.
 */
#include "resources/ResourceManager.h"

#include "core/LogManager.h"
#include "resources/Sprite.h"

namespace lx {

ResourceManager::ResourceManager() = default;

ResourceManager::~ResourceManager() = default;

ResourceManager& ResourceManager::getInstance() {
    static ResourceManager instance;
    return instance;
}

int ResourceManager::startUp() {
    LogManager::getInstance().writeLog("ResourceManager::startUp()");
    spriteCount = 0;
    setStarted(true);
    return 0;
}

void ResourceManager::shutDown() {
    LogManager::getInstance().writeLog("ResourceManager::shutDown()");
    // Must run before spriteCount returns to 0, since the count bounds the loop; resetting a slot
    // deletes its sprite, so pointers from getSprite dangle afterwards.
    for (int i = 0; i < spriteCount; ++i) {
        sprites[static_cast<std::size_t>(i)].reset();
    }
    setStarted(false);
    spriteCount = 0;
}

// TODO(loader): the sprite file formats.
int ResourceManager::loadSprite(const std::string& /*fileName*/, const std::string& /*label*/) { return -1; }

Sprite* ResourceManager::getSprite(const std::string& label) const {
    // Scans in slot order: if slots 0 and 2 share a label, slot 0 wins.
    for (int i = 0; i < spriteCount; ++i) {
        Sprite* sprite = sprites[static_cast<std::size_t>(i)].get();
        if (sprite != nullptr && sprite->getLabel() == label) {
            return sprite;
        }
    }
    LogManager::getInstance().writeLog(3, "ResourceManager::getSprite(): Sprite '%s' not found.",
                                       label.c_str());
    return nullptr;
}

} // namespace lx
