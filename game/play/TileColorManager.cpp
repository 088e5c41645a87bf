#include "play/TileColorManager.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/resources/Sprite.h>

TileColorManager::TileColorManager() { setType("TileColor"); }

TileColorManager::~TileColorManager() = default;

TileColorManager& TileColorManager::getInstance() {
    static TileColorManager instance;
    return instance;
}

int TileColorManager::startUp() {
    lx::LogManager::getInstance().writeLog("TileColor::startUp()");
    count = 0;
    setStarted(true);
    return 0;
}

void TileColorManager::shutDown() {
    lx::LogManager::getInstance().writeLog("TileColor::shutDown()");
    releaseEntries();
    setStarted(false);
}

void TileColorManager::reset() {
    releaseEntries();
    setStarted(false);
}

void TileColorManager::releaseEntries() {
    for (Entry& entry : entries) {
        entry.animation = lx::Animation();
        entry.sprite.reset();
    }
    count = 0;
}

const lx::Animation* TileColorManager::getTileAnimation(lx::Color color, const lx::Animation& current) {
    for (int i = 0; i < count; ++i) {
        const Entry& entry = entries[static_cast<std::size_t>(i)];
        if (entry.sprite->getColor() == color) {
            return &entry.animation;
        }
    }
    if (count >= MAX_TILE_COLORS) {
        lx::LogManager::getInstance().writeLog(
            "TileColor::getTileAnimation(): Cannot load more tile colors.");
        return nullptr;
    }
    const lx::Sprite* source = current.getSprite();
    if (source == nullptr) {
        return nullptr;
    }
    Entry& entry = entries[static_cast<std::size_t>(count)];
    // The copy constructor shares the source's frames without owning them.
    entry.sprite = std::make_unique<lx::Sprite>(*source);
    entry.sprite->setColor(color);
    entry.animation = lx::Animation();
    entry.animation.setSprite(entry.sprite.get());
    entry.animation.setIndex(current.getIndex());
    entry.animation.setSlowdownCount(current.getSlowdownCount());
    ++count;
    return &entry.animation;
}
