#include "play/Tile.h"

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
    switch (tileType) {
        case I_PIECE: return lx::CYAN;
        case O_PIECE: return lx::YELLOW;
        case J_PIECE: return lx::BLUE;
        case L_PIECE: return lx::ORANGE;
        case T_PIECE: return lx::PURPLE;
        case S_PIECE: return lx::GREEN;
        case Z_PIECE: return lx::RED;
        case I_PIECE + GHOST_OFFSET: return lx::FADED_CYAN;
        case O_PIECE + GHOST_OFFSET: return lx::FADED_YELLOW;
        case J_PIECE + GHOST_OFFSET: return lx::FADED_BLUE;
        case L_PIECE + GHOST_OFFSET: return lx::FADED_ORANGE;
        case T_PIECE + GHOST_OFFSET: return lx::FADED_PURPLE;
        case S_PIECE + GHOST_OFFSET: return lx::FADED_GREEN;
        case Z_PIECE + GHOST_OFFSET: return lx::FADED_RED;
        case UPPER_WALL_TILE: return lx::BLACK;
        case WALL_TILE: return lx::WHITE;
        default: return lx::COLOR_NONE;
    }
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
    setSprite("tile");
    useColor(tileColor(tileType));
}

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

void Tile::useColor(lx::Color color) {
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
    if (where.y > GAME_OVER_Y || !takesRowEvents()) {
        return;
    }
    lx::LogManager::getInstance().writeLog(
        1, "Tile::eventHandler(): Tile at (%f, %f) detected game over, marking for deletion.",
        static_cast<double>(where.x), static_cast<double>(where.y));
    useColor(lx::MAGENTA);
}
