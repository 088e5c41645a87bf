#pragma once

#include "rules/Palette.h"

#include <lumivex/core/Manager.h>
#include <lumivex/display/Color.h>
#include <lumivex/resources/Animation.h>

#include <array>
#include <memory>

namespace lx {
class Sprite;
}

inline constexpr int MAX_TILE_COLORS = 20;

// Tiles of every colour show the one loaded "tile" sprite, yet a sprite
// carries its own colour. This manager keeps one recoloured copy of the
// sprite per colour, wrapped in an animation that every tile of that colour
// shares. The copies share the loaded sprite's frames and never free them;
// the loaded sprite itself is never changed. Each palette has a table of its
// own; a palette that gives a piece its own characters makes its copies with
// a frame of those characters.
class TileColorManager : public lx::Manager {
public:
    static TileColorManager& getInstance();

    ~TileColorManager() override;

    int startUp() override;
    // Releases every copy (not the frames it shares).
    void shutDown() override;

    // The animation shared by every tile of `color`. Made on the first
    // request for a colour from `current`'s sprite, index and slowdown count.
    // Null when 20 colours are already in use, or when a copy would be needed
    // and `current` shows no sprite.
    const lx::Animation* getTileAnimation(lx::Color color, const lx::Animation& current);

    // Entries made in the current palette's table.
    int getCount() const { return tableInUse().count; }

    // The palette tiles and previews follow from now on; tiles already in
    // the world take it before they are next drawn. Entries of the palette
    // left stay, since tiles may still show them.
    void setPalette(Palette palette);
    Palette getPalette() const { return palette; }
    // Changes with every setPalette: a tile that saw another number looks
    // itself up again.
    int getPaletteChanges() const { return paletteChanges; }

    // Back to a fresh, unstarted manager without a log line, for a fresh
    // engine in tests.
    void reset();

private:
    TileColorManager();
    void releaseEntries();

    struct Entry {
        std::unique_ptr<lx::Sprite> sprite;
        lx::Animation animation;
    };
    struct Table {
        std::array<Entry, MAX_TILE_COLORS> entries;
        int count = 0;
    };
    Table& tableInUse() { return tables[static_cast<std::size_t>(palette)]; }
    const Table& tableInUse() const { return tables[static_cast<std::size_t>(palette)]; }
    std::unique_ptr<lx::Sprite> copyFor(lx::Color color, const lx::Sprite& source) const;

    std::array<Table, 3> tables;
    Palette palette = Palette::CLASSIC;
    int paletteChanges = 0;
};
