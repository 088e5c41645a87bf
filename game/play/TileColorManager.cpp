/*
 * Keeps one recoloured animation per colour in a table, so that equal colours share a sprite.
 * getTileAnimation searches the table in use and, on a miss, has copyFor build the sprite from the
 * caller's current one. setPalette raises a count by which callers can tell that their look is out
 * of date. The table entries own their sprites until releaseEntries drops them.
 */
#include "play/TileColorManager.h"

#include "play/PieceLook.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/resources/Frame.h>
#include <lumivex/resources/Sprite.h>

TileColorManager::TileColorManager() { setType("TileColor"); }

TileColorManager::~TileColorManager() = default;

TileColorManager& TileColorManager::getInstance() {
    static TileColorManager instance;
    return instance;
}

int TileColorManager::startUp() {
    lx::LogManager::getInstance().writeLog("TileColor::startUp()");
    releaseEntries();
    setStarted(true);
    return 0;
}

void TileColorManager::shutDown() {
    lx::LogManager::getInstance().writeLog("TileColor::shutDown()");
    releaseEntries();
    setStarted(false);
}

// Also restores the classic palette and the change count, which startUp and shutDown leave alone.
void TileColorManager::reset() {
    releaseEntries();
    palette = Palette::CLASSIC;
    paletteChanges = 0;
    setStarted(false);
}

void TileColorManager::releaseEntries() {
    for (Table& table : tables) {
        for (Entry& entry : table.entries) {
            // The animation points at the entry's sprite without owning it, so it is emptied
            // before the sprite is destroyed.
            entry.animation = lx::Animation();
            entry.sprite.reset();
        }
        table.count = 0;
    }
}

void TileColorManager::setPalette(Palette newPalette) {
    palette = newPalette;
    ++paletteChanges;
}

std::unique_ptr<lx::Sprite> TileColorManager::copyFor(lx::Color color, const lx::Sprite& source) const {
    const std::string_view glyphs = glyphsOfColor(palette, color);
    // The glyphs must fill the frame exactly: a sprite 2 wide and 1 tall needs 2 characters. With
    // any other length the source's frames are kept and only the colour changes.
    const bool ownFrame =
        !glyphs.empty() && static_cast<std::size_t>(source.getWidth() * source.getHeight()) == glyphs.size();
    if (!ownFrame) {
        // The copy constructor shares the source's frames without owning them.
        auto copy = std::make_unique<lx::Sprite>(source);
        copy->setColor(color);
        return copy;
    }
    auto drawn = std::make_unique<lx::Sprite>(1);
    drawn->setWidth(source.getWidth());
    drawn->setHeight(source.getHeight());
    drawn->setSlowdown(source.getSlowdown());
    drawn->setLabel(source.getLabel());
    drawn->setTransparency(source.getTransparency());
    drawn->setColor(color);
    drawn->pushFrame(lx::Frame(source.getWidth(), source.getHeight(), std::string(glyphs)));
    return drawn;
}

const lx::Animation* TileColorManager::getTileAnimation(lx::Color color, const lx::Animation& current) {
    Table& table = tableInUse();
    // Searched before the limit is checked, so stored colours are still found in a full table.
    for (int i = 0; i < table.count; ++i) {
        const Entry& entry = table.entries[static_cast<std::size_t>(i)];
        if (entry.sprite->getColor() == color) {
            return &entry.animation;
        }
    }
    if (table.count >= MAX_TILE_COLORS) {
        lx::LogManager::getInstance().writeLog(
            "TileColor::getTileAnimation(): Cannot load more tile colors.");
        return nullptr;
    }
    const lx::Sprite* source = current.getSprite();
    if (source == nullptr) {
        return nullptr;
    }
    Entry& entry = table.entries[static_cast<std::size_t>(table.count)];
    entry.sprite = copyFor(color, *source);
    entry.animation = lx::Animation();
    entry.animation.setSprite(entry.sprite.get());
    entry.animation.setIndex(current.getIndex());
    entry.animation.setSlowdownCount(current.getSlowdownCount());
    // Counted only once the entry is filled, because the search uses the sprite of each counted
    // entry without a null test.
    ++table.count;
    return &entry.animation;
}
