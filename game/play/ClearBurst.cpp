#include "play/ClearBurst.h"

#include "play/Grid.h"
#include "play/Tile.h"
#include "rules/GameEvents.h"

#include <lumivex/display/DisplayManager.h>
#include <lumivex/world/WorldManager.h>

#include <cmath>

namespace {

constexpr int LEFT = -1;
constexpr int RIGHT = 1;
constexpr int HALF_ROW = GRID_COLUMNS / 2;
// A tile stands in a cleared row when its y lies this close to the row's.
constexpr float ROW_WINDOW = 0.1f;

// What a block looks like as it flies and fades.
char blockCharacter(int age) {
    constexpr std::array<char, ClearBurst::BURST_FRAMES> LOOKS{'#', '#', '#', '*', '*', '+', '+', '.', '.'};
    return LOOKS[static_cast<std::size_t>(age)];
}

bool isPieceType(int tileType) { return tileType >= I_PIECE && tileType <= PIECE_TYPES; }

} // namespace

ClearBurst::ClearBurst() {
    setType("ClearBurst");
    setSolidness(lx::INTANGIBLE);
    // Over the walls and the panels' level.
    setAltitude(4);
}

int ClearBurst::eventHandler(const lx::Event* event) {
    if (const auto* clear = event->as<EventClearLine>()) {
        noteRow(clear->getLineY());
        return 1;
    }
    if (event->as<EventScore>() != nullptr) {
        collecting = false;
        return 0;
    }
    // The game-over picture stays as it is.
    if (event->as<EventLose>() != nullptr) {
        rows.clear();
        age = BURST_FRAMES;
        return 0;
    }
    if (event->as<EventEnd>() != nullptr) {
        lx::WorldManager::getInstance().scheduleDeletion(this);
        return 1;
    }
    return 0;
}

void ClearBurst::noteRow(float lineY) {
    const lx::WorldManager& world = lx::WorldManager::getInstance();
    const auto* grid = static_cast<const Grid*>(world.firstOfType("Grid"));
    if (lineY == NO_LINE || grid == nullptr) {
        return;
    }
    if (!collecting) {
        // A new placement's rows: a burst still going gives way to it.
        rows.clear();
        collecting = true;
        age = 0;
        leftOfWell = grid->cellCentre(0, 0).x - 1.0f;
        rightOfWell = grid->cellCentre(GRID_COLUMNS - 1, 0).x + 1.0f;
    }
    ClearedRow row{static_cast<int>(std::floor(lineY)), {}};
    const lx::ObjectList objects = world.copyObjects();
    for (int i = 0; i < objects.getCount(); ++i) {
        const lx::Object* object = objects.at(i);
        if (object->getType() != "Tile" || std::fabs(object->getPosition().y - lineY) > ROW_WINDOW) {
            continue;
        }
        const int tileType = static_cast<const Tile*>(object)->getTileType();
        const GridCell cell = grid->cellOf(object->getPosition());
        if (isPieceType(tileType) && Grid::insideColumns(cell)) {
            row.types[static_cast<std::size_t>(cell.column)] = tileType;
        }
    }
    rows.push_back(row);
}

int ClearBurst::draw() {
    if (age >= BURST_FRAMES) {
        return 0;
    }
    for (const ClearedRow& row : rows) {
        for (int fromWall = 0; fromWall < HALF_ROW; ++fromWall) {
            drawBlock(row, fromWall, LEFT);
            drawBlock(row, fromWall, RIGHT);
        }
    }
    ++age;
    return 0;
}

// The block `fromWall` cells in from one wall flies out past it, the nearer
// ones first and the farther ones faster, spreading up and down the more rows
// were cleared; a block that has flown past the margin is gone.
void ClearBurst::drawBlock(const ClearedRow& row, int fromWall, int side) const {
    const int column = side == LEFT ? fromWall : GRID_COLUMNS - 1 - fromWall;
    const int tileType = row.types[static_cast<std::size_t>(column)];
    if (tileType == EMPTY_TILE) {
        return;
    }
    const int out = ((age + 1) * (fromWall + 2)) / 4;
    if (out >= MARGIN_COLUMNS) {
        return;
    }
    const int spread = static_cast<int>(rows.size());
    const int rise = ((fromWall % 3) - 1) * spread * age / 4;
    const int screenRow = row.screenRow + rise;
    if (screenRow < 0 || screenRow >= lx::DisplayManager::getInstance().getVerticalChars()) {
        return;
    }
    const float x =
        side == LEFT ? leftOfWell - 1.0f - static_cast<float>(out) : rightOfWell + static_cast<float>(out);
    // The last frames in the faded form of the piece's colour.
    const int shownType = age >= BURST_FRAMES / 2 + 1 ? tileType + GHOST_OFFSET : tileType;
    lx::DisplayManager::getInstance().drawCh(lx::Vector(x, static_cast<float>(screenRow)),
                                             blockCharacter(age), tileColor(shownType));
}
