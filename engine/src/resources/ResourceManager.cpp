/*
 * Loads sprites from files and hands them out by label, and brings the whole manager, audio tables
 * included, back to a fresh state. A load resolves the name, lets the parser detect the format and
 * build the sprite, and storeSprite puts the result in the next slot. Slots below spriteCount are
 * the ones in use, and lookups search no further. shutDown frees the sprites but leaves sounds and
 * music loaded.
 */
#include <lumivex/resources/ResourceManager.h>

#include "core/FreshState.h"
#include "resources/AudioOutput.h"

#include <lumivex/core/DataPaths.h>
#include <lumivex/core/LogManager.h>
#include <lumivex/resources/Sprite.h>
#include <lumivex/resources/SpriteFileParser.h>

#include <utility>

namespace lx {

ResourceManager::ResourceManager() {
    // Unlike shutDown, also forgets the sounds and the music, and turns the
    // volumes up again.
    detail::setFreshHook(detail::FreshStep::RESOURCES, [] {
        ResourceManager& resources = getInstance();
        // Covers the whole array, not just spriteCount slots, because startUp sets the count to 0
        // without freeing anything.
        for (auto& sprite : resources.sprites) {
            sprite.reset();
        }
        resources.spriteCount = 0;
        // The stops come before the counts are cleared, since the counts bound these loops.
        // Music::stop also drops a piece's mute hold, so a later unmute does not start it again.
        for (int i = 0; i < resources.musicCount; ++i) {
            resources.music[static_cast<std::size_t>(i)].stop();
        }
        for (int i = 0; i < resources.soundCount; ++i) {
            resources.sounds[static_cast<std::size_t>(i)].stop();
        }
        resources.soundCount = 0;
        resources.musicCount = 0;
        // setMuted(true) left the output held; clearing the flag alone would not release it.
        if (resources.muted) {
            detail::holdAudioOutput(false);
        }
        resources.muted = false;
        resources.soundVolume = 100;
        resources.musicVolume = 100;
        resources.setStarted(false);
    });
}

ResourceManager::~ResourceManager() = default;

ResourceManager& ResourceManager::getInstance() {
    static ResourceManager instance;
    return instance;
}

bool ResourceManager::hasAudioDevice() const { return detail::audioOutputAvailable(); }

int ResourceManager::startUp() {
    const LogManager& log = LogManager::getInstance();
    log.writeLog("ResourceManager::startUp()");
    // A missing device is only logged: startUp still returns 0, and sounds and music can still be
    // loaded, though they get no player.
    if (!detail::audioOutputAvailable()) {
        log.writeLog(1, "ResourceManager::startUp(): No audio device: the game is silent.");
    }
    spriteCount = 0;
    setStarted(true);
    return 0;
}

// Pointers handed out by getSprite dangle after this, as the manager owns the sprites.
void ResourceManager::shutDown() {
    LogManager::getInstance().writeLog("ResourceManager::shutDown()");
    for (int i = 0; i < spriteCount; ++i) {
        sprites[static_cast<std::size_t>(i)].reset();
    }
    setStarted(false);
    spriteCount = 0;
}

int ResourceManager::loadSprite(const std::string& name, const std::string& label) {
    const LogManager& log = LogManager::getInstance();
    // This check also guards storeSprite, which writes at spriteCount without a bounds check of
    // its own.
    if (spriteCount >= MAX_SPRITES) {
        log.writeLog(2, "ResourceManager::loadSprite(): Sprite array full.");
        return -1;
    }
    const std::string fileName = DataPaths::resolve(name);
    switch (SpriteFileParser::detectFormat(fileName)) {
        case SpriteFileParser::Format::ROBUST:
            log.writeLog(3, "ResourceManager::loadSprite(): Loading robust sprite from file '%s'.",
                         fileName.c_str());
            return loadSpriteRobust(fileName, label);
        case SpriteFileParser::Format::SIMPLE:
            log.writeLog(3, "ResourceManager::loadSprite(): Loading simple sprite from file '%s'.",
                         fileName.c_str());
            return loadSpriteSimple(fileName, label);
        // detectFormat has already logged why the file was refused.
        case SpriteFileParser::Format::NONE: break;
    }
    return -1;
}

int ResourceManager::loadSpriteSimple(const std::string& fileName, const std::string& label) {
    return storeSprite(SpriteFileParser::parseSimple(fileName), fileName, label);
}

int ResourceManager::loadSpriteRobust(const std::string& fileName, const std::string& label) {
    return storeSprite(SpriteFileParser::parseRobust(fileName), fileName, label);
}

// Takes ownership of the parsed sprite. A null one, from a failed parse, leaves the table and the
// count as they were.
int ResourceManager::storeSprite(std::unique_ptr<Sprite> sprite, const std::string& fileName,
                                 const std::string& label) {
    if (sprite == nullptr) {
        return -1;
    }
    sprite->setLabel(label);
    sprites[static_cast<std::size_t>(spriteCount)] = std::move(sprite);
    ++spriteCount;
    LogManager::getInstance().writeLog(3, "ResourceManager::loadSprite(): Loaded sprite '%s' from file '%s'.",
                                       label.c_str(), fileName.c_str());
    return 0;
}

// Labels are not checked for duplicates on loading, so of two sprites with the same label the one
// loaded first is found.
Sprite* ResourceManager::getSprite(const std::string& label) const {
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
