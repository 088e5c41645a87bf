/*
 * Gives a tile its look and its reactions to row, lose and end events. The look is a shared
 * animation that useColor takes from TileColorManager, so tiles of one colour can draw from one
 * sprite. Each draw compares the manager's palette count with the one last seen and looks the
 * colour up again only when they differ. Deletion is scheduled with the world rather than done in
 * place.
 */
#include "play/Tile.h"

#include "play/PieceLook.h"
#include "play/TileColorManager.h"
#include "rules/GameEvents.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/world/WorldManager.h>

namespace {

// Tiles at or above this world y turn to the game-over colour.
constexpr float GAME_OVER_Y = 4.0f;
// A tile stands in a cleared row when its y lies this close to the row's.
constexpr double CLEAR_WINDOW = 0.1;

} // namespace

lx::Color tileColor(int tileType) {
    return paletteColor(TileColorManager::getInstance().getPalette(), tileType);
}

std::string_view tileGlyphs(int tileType) {
    return paletteGlyphs(TileColorManager::getInstance().getPalette(), tileType);
}

Tile::Tile(lx::Vector where, int typeOfTile) : tileType(typeOfTile) {
    setType("Tile");
    setPosition(where);
    if (isGhostType(tileType)) {
        setSolidness(lx::INTANGIBLE);
        setAltitude(1);
    } else {
        setSolidness(lx::PASSABLE);
        setAltitude(2);
    }
    lx::LogManager::getInstance().writeLog("Tile::Tile(): Creating tile at (%f, %f)",
                                           static_cast<double>(where.x), static_cast<double>(where.y));
    // The sprite has to be set before useColor, which hands this tile's animation to the manager
    // as the pattern for a colour not yet in its table.
    setSprite("tile");
    useColor(tileColor(tileType));
}

// Only the look follows the new type. Solidness and altitude stay as the constructor chose them,
// so a ghost must be given another ghost type.
void Tile::setTileType(int newType) {
    if (newType == tileType) {
        return;
    }
    tileType = newType;
    useColor(tileColor(tileType));
}

bool Tile::takesRowEvents() const {
    return tileType != UPPER_WALL_TILE && tileType != WALL_TILE && tileType != EMPTY_TILE &&
           !isGhostType(tileType);
}

int Tile::draw() {
    // A palette chosen since this tile last looked itself up.
    const int paletteChanges = TileColorManager::getInstance().getPaletteChanges();
    if (paletteChanges != paletteSeen) {
        // A tile already showing game over asks for magenta again, so that a palette change does
        // not bring its piece colour back.
        useColor(gameOverShown ? lx::MAGENTA : tileColor(tileType));
    }
    return Object::draw();
}

void Tile::useColor(lx::Color color) {
    // Stored before the lookup, so a tile that gets no animation keeps its look and does not ask
    // again on every draw.
    paletteSeen = TileColorManager::getInstance().getPaletteChanges();
    const lx::Animation* shared = TileColorManager::getInstance().getTileAnimation(color, getAnimation());
    if (shared != nullptr) {
        setAnimation(*shared);
    }
}

int Tile::eventHandler(const lx::Event* event) {
    if (const auto* clear = event->as<EventClearLine>()) {
        return clearLine(clear->getLineY());
    }
    if (const auto* down = event->as<EventLineDown>()) {
        return moveDown(down->getLineY());
    }
    if (event->as<EventLose>() != nullptr) {
        showGameOver();
        return 1;
    }
    if (event->as<EventEnd>() != nullptr) {
        lx::WorldManager::getInstance().scheduleDeletion(this);
        return 1;
    }
    return 0;
}

int Tile::clearLine(float lineY) {
    const double y = getPosition().y;
    const double line = lineY;
    // With the line at 20, a tile at 20.05 is cleared and one at 19 or 21 is not.
    if (!takesRowEvents() || lineY == NO_LINE || y < line - CLEAR_WINDOW || y > line + CLEAR_WINDOW) {
        return 0;
    }
    lx::LogManager::getInstance().writeLog(
        1, "Tile::eventHandler(): Clearing tile at (%f, %f), which is at line y = %d",
        static_cast<double>(getPosition().x), y, static_cast<int>(lineY));
    // Gone from the row at once: until the world removes it, it must not stop
    // the ghost or the next piece that the same placement builds.
    setSolidness(lx::INTANGIBLE);
    lx::WorldManager::getInstance().scheduleDeletion(this);
    return 1;
}

int Tile::moveDown(float lineY) {
    const lx::Vector old = getPosition();
    // World y grows downwards: with the line at 12, a tile at 10 moves to 11, while tiles at 12 or
    // 13 stay. One event lowers a tile by a single row.
    if (!takesRowEvents() || lineY == NO_LINE || lineY <= old.y) {
        return 0;
    }
    const lx::Vector lowered(old.x, old.y + 1.0f);
    setPosition(lowered);
    lx::LogManager::getInstance().writeLog(
        1, "Tile::eventHandler(): Moving tile at (%f, %f) down to (%f, %f), as it is above line y = %d",
        static_cast<double>(old.x), static_cast<double>(old.y), static_cast<double>(lowered.x),
        static_cast<double>(lowered.y), static_cast<int>(lineY));
    return 1;
}

void Tile::showGameOver() {
    const lx::Vector where = getPosition();
    // The limit itself counts: a piece tile at y = 4 is recoloured, one at 5 is not.
    if (where.y > GAME_OVER_Y || !takesRowEvents()) {
        return;
    }
    lx::LogManager::getInstance().writeLog(
        1, "Tile::eventHandler(): Tile at (%f, %f) detected game over, marking for deletion.",
        static_cast<double>(where.x), static_cast<double>(where.y));
    gameOverShown = true;
    useColor(lx::MAGENTA);
}
