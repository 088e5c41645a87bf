/*
 * Holds the table of placed tile types and carries out what follows a placement.
 * EventTetronimoPlaced leads to tetronimoPlaced(), which records the tiles, clears complete rows,
 * shifts the table down, then reports the score, a top-out if there is one, and plays the sound,
 * in that order. The table and the Tile objects are separate: clearRow() and shiftRowsDown()
 * change the numbers and send an event for the row they handled. Cells and screen positions are
 * converted through origin(), a cell being two characters wide and one high. EventStart sets
 * `heard`, which silences a demo.
 */
#include "play/Grid.h"

#include "play/Tile.h"
#include "rules/AdditiveRandom.h"
#include "rules/GameEvents.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/input/Key.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/world/EventKeyboard.h>
#include <lumivex/world/ObjectList.h>
#include <lumivex/world/WorldManager.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The walls begin three rows above the table's row 0. The floor is row 25, one past the table's
// last row, 24.
constexpr int FIRST_BORDER_ROW = -3;
constexpr int FLOOR_ROW = GRID_ROWS;
constexpr const char* RULE = "--------------------------------------------------";

void playSound(const char* label) {
    // A label without a loaded sound gives null and plays nothing.
    if (lx::Sound* sound = lx::ResourceManager::getInstance().getSound(label)) {
        sound->play(false);
    }
}

// The sound of a placement that completed `rowsCleared` rows; one of three
// at random for none.
const char* placementSound(int rowsCleared, AdditiveRandom& random) {
    switch (rowsCleared) {
        // Only this case draws from the generator, so how far the generator has advanced depends
        // on how many placements cleared nothing.
        case 0: {
            static constexpr const char* PLACE_SOUNDS[] = {"place_1", "place_2", "place_3"};
            return PLACE_SOUNDS[random.next() % 3];
        }
        case 1: return "line_clear_1";
        case 2:
        case 3: return "line_clear_2";
        default: return "line_clear_4";
    }
}

// A tile of the placed piece and the cell it stands in.
struct PlacedTile {
    const Tile* tile;
    GridCell cell;
};

} // namespace

Grid::Grid() {
    setType("Grid");
    const lx::DisplayManager& display = lx::DisplayManager::getInstance();
    setPosition(lx::Vector(static_cast<float>(display.getHorizontalChars()) * 0.5f,
                           static_cast<float>(display.getVerticalChars()) * 0.5f));
    setSolidness(lx::INTANGIBLE);
    setAltitude(0);
    lx::LogManager::getInstance().writeLog("Grid::Grid(): Creating grid at (%f, %f)",
                                           static_cast<double>(getPosition().x),
                                           static_cast<double>(getPosition().y));
    setSprite("grid");
    cells.fill(EMPTY_TILE);
    // Comes after the position and the sprite are set: the border tiles are placed from origin(),
    // which reads both the position and the box.
    buildBorder();
}

lx::Vector Grid::origin() const { return getPosition() + getBox().corner; }

lx::Vector Grid::cellCentre(int column, int row) const {
    const lx::Vector topLeft = origin();
    return {topLeft.x + 2.0f * static_cast<float>(column) + 1.0f, rowCentre(row)};
}

float Grid::rowCentre(int row) const { return origin().y + static_cast<float>(row) + 0.5f; }

// The inverse of cellCentre(): the centre of column 3, row 4 lies 7 characters right of the origin
// and 4.5 below it, and (7 - 1) / 2 = 3, 4.5 - 0.5 = 4.
GridCell Grid::cellOf(lx::Vector where) const {
    const lx::Vector topLeft = origin();
    // std::lround takes halves away from zero.
    return {static_cast<int>(std::lround((where.x - 1.0f - topLeft.x) / 2.0f)),
            static_cast<int>(std::lround(where.y - 0.5f - topLeft.y))};
}

bool Grid::insideTable(GridCell where) {
    return where.column >= 0 && where.column < GRID_COLUMNS && where.row >= 0 && where.row < GRID_ROWS;
}

// Checks the range first because cell() indexes the array unchecked. Walls and floor lie outside
// the table, so they read as empty here too.
int Grid::cellType(int column, int row) const {
    const GridCell where{column, row};
    return insideTable(where) ? cell(where) : EMPTY_TILE;
}

int Grid::eventHandler(const lx::Event* event) {
    // P pauses the game now; the dump stays for tests and debugging sessions.
    if (event->as<lx::EventKeyboard>() != nullptr) {
        return 1;
    }
    if (const auto* placed = event->as<EventTetronimoPlaced>()) {
        tetronimoPlaced(*placed);
        return 1;
    }
    if (const auto* start = event->as<EventStart>()) {
        heard = !start->isDemo();
        return 0;
    }
    if (event->as<EventEnd>() != nullptr) {
        lx::WorldManager::getInstance().scheduleDeletion(this);
        return 1;
    }
    return 0;
}

// The tile is created in either case; outside the table, as for the floor, no cell is written.
void Grid::addTile(int column, int row, int tileType) {
    new Tile(cellCentre(column, row), tileType);
    const GridCell where{column, row};
    if (insideTable(where)) {
        cell(where) = tileType;
    }
}

void Grid::buildBorder() {
    for (int row = FIRST_BORDER_ROW; row <= FLOOR_ROW; ++row) {
        const int borderType = row <= 0 ? UPPER_WALL_TILE : WALL_TILE;
        // The side walls stand in columns -1 and 10, just outside the table, and run down to the
        // floor's row to close the corners.
        new Tile(cellCentre(-1, row), borderType);
        new Tile(cellCentre(GRID_COLUMNS, row), borderType);
    }
    for (int column = 0; column < GRID_COLUMNS; ++column) {
        addTile(column, FLOOR_ROW, WALL_TILE);
    }
}

void Grid::tetronimoPlaced(const EventTetronimoPlaced& placed) {
    // Record the piece, noting each row it touches once, in the order touched.
    std::vector<int> rows;
    // Tiles above row 0 have no cell yet, but clearing rows may bring them into the table, so they
    // are kept until the drop is done.
    std::vector<PlacedTile> aboveTable;
    for (const Tile* tile : placed.getTiles()) {
        if (tile == nullptr) {
            continue;
        }
        const GridCell where = cellOf(tile->getPosition());
        if (insideTable(where)) {
            cell(where) = tile->getTileType();
            if (std::find(rows.begin(), rows.end(), where.row) == rows.end()) {
                rows.push_back(where.row);
            }
        } else if (where.row < 0) {
            aboveTable.push_back({tile, where});
        }
    }

    // Clear every completed row before any row moves.
    std::erase_if(rows, [this](int row) { return !rowComplete(row); });
    for (const int row : rows) {
        clearRow(row);
    }
    const auto cleared = static_cast<int>(rows.size());

    // Drop the rows above each cleared one; rows still to drop that lay above
    // it have just moved down one.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Indices go stale as rows move. With 22 and 20 complete, in that order, shifting at 22
        // moves the emptied row 20 to 21, so the second shift must use 21. In the order 20, 22 the
        // later index is larger and stays as it is.
        shiftRowsDown(rows[i]);
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            if (rows[j] < rows[i]) {
                ++rows[j];
            }
        }
    }

    // Tiles locked above the well came down with the rows; those that now
    // stand in it belong to the table like any other.
    bool lockedAboveTable = false;
    for (PlacedTile& above : aboveTable) {
        // A tile at row -1 comes to row 0 after one cleared row and to row 1 after two. The shifts
        // left those top rows empty, so nothing is overwritten.
        above.cell.row += cleared;
        if (insideTable(above.cell)) {
            cell(above.cell) = above.tile->getTileType();
        } else {
            lockedAboveTable = true;
        }
    }

    // Built once the table has settled, so that isEmpty() tells whether the well is empty after
    // the clears.
    const EventScore score(basePoints(cleared), cleared, placed.getSpin(), isEmpty());
    lx::WorldManager::getInstance().sendEvent(&score);
    // Checked after the drop, so a clear can still save the game. The score goes out first, which
    // gets the last placement counted before the game is lost.
    if (topRowTaken() || lockedAboveTable) {
        announceTopOut();
    }
    playPlacementSound(cleared, placed.getRandom());
}

bool Grid::rowComplete(int row) const {
    for (int column = 0; column < GRID_COLUMNS; ++column) {
        if (cell({column, row}) == EMPTY_TILE) {
            return false;
        }
    }
    return true;
}

void Grid::clearRow(int row) {
    for (int column = 0; column < GRID_COLUMNS; ++column) {
        cell({column, row}) = EMPTY_TILE;
    }
    const EventClearLine clear(rowCentre(row));
    lx::WorldManager::getInstance().sendEvent(&clear);
}

// Works from the bottom up so that each row is copied before it is overwritten: for row 2, row 1
// goes to 2, row 0 to 1, and row 0 is emptied. For row 0 the copying loop does not run.
void Grid::shiftRowsDown(int row) {
    for (int target = row; target >= 1; --target) {
        for (int column = 0; column < GRID_COLUMNS; ++column) {
            cell({column, target}) = cell({column, target - 1});
        }
    }
    for (int column = 0; column < GRID_COLUMNS; ++column) {
        cell({column, 0}) = EMPTY_TILE;
    }
    const EventLineDown down(rowCentre(row));
    lx::WorldManager::getInstance().sendEvent(&down);
}

bool Grid::isEmpty() const {
    return std::all_of(cells.begin(), cells.end(), [](int filled) { return filled == EMPTY_TILE; });
}

bool Grid::topRowTaken() const {
    for (int column = 0; column < GRID_COLUMNS; ++column) {
        if (cell({column, 0}) != EMPTY_TILE) {
            return true;
        }
    }
    return false;
}

void Grid::announceTopOut() const {
    const EventLose lose;
    lx::WorldManager::getInstance().sendEvent(&lose);
    lx::LogManager::getInstance().writeLog(
        "Grid::tetronimoPlaced(): Game Over! Tile reached the top of the grid.");
    // A demo still loses its game, but leaves the music alone.
    if (!heard) {
        return;
    }
    lx::ResourceManager& resources = lx::ResourceManager::getInstance();
    if (lx::Music* main = resources.getMusic("tumbra_music_main")) {
        main->stop();
    }
    if (lx::Music* gameOver = resources.getMusic("tumbra_music_gameover")) {
        gameOver->play(false);
    }
}

void Grid::playPlacementSound(int rowsCleared, AdditiveRandom& random) const {
    // Drawn even when nothing is heard: the pieces come from the same
    // generator, and a demo deals them as the game it shows did.
    const char* label = placementSound(rowsCleared, random);
    if (heard) {
        playSound(label);
    }
}

void Grid::printHelp() const {
    const lx::LogManager& log = lx::LogManager::getInstance();
    log.writeLog("%s", RULE);
    log.writeLog("Grid::printHelp(): Grid help information:");
    log.writeLog("Grid::printHelp(): Grid position is (%f, %f)", static_cast<double>(getPosition().x),
                 static_cast<double>(getPosition().y));
    log.writeLog("%s", RULE);
    const lx::ObjectList objects = lx::WorldManager::getInstance().copyObjects();
    log.writeLog("Grid::printHelp(): There are %d objects in the world.", objects.getCount());
    for (int i = 0; i < objects.getCount(); ++i) {
        const lx::Object* object = objects.at(i);
        log.writeLog("Object %d: ID=%d, Type='%s', Pos=(%f,%f), Altitude=%d, Solidness=%d", i,
                     object->getId(), object->getType().c_str(), static_cast<double>(object->getPosition().x),
                     static_cast<double>(object->getPosition().y), object->getAltitude(),
                     static_cast<int>(object->getSolidness()));
    }
    log.writeLog("%s", RULE);
    // Goes column by column, so the log lists a column from top to bottom. The border does not
    // appear, as it is not in the table.
    for (int column = 0; column < GRID_COLUMNS; ++column) {
        for (int row = 0; row < GRID_ROWS; ++row) {
            const int filled = cell({column, row});
            if (filled != EMPTY_TILE) {
                log.writeLog("Grid::printHelp(): Cell (%d, %d) is FILLED with type %d", column, row, filled);
            } else {
                log.writeLog(3, "Grid::printHelp(): Cell (%d, %d) is EMPTY", column, row);
            }
        }
    }
    log.writeLog("%s", RULE);
}
