#pragma once

// Helpers shared by the playfield's tests: a listener that notes the game
// events in the order they arrive, and a way to lock a piece at given cells.

#include "play/Grid.h"
#include "play/Tile.h"
#include "rules/AdditiveRandom.h"
#include "rules/GameEvents.h"
#include "support/GameTest.h"

#include <lumivex/core/LogManager.h>
#include <lumivex/testing/AudioRecorder.h>
#include <lumivex/world/WorldManager.h>

#include <string>
#include <vector>

namespace lx::test {

// A world object that notes every game event it receives, with its payload
// and how many audio calls had been heard by then: "clear_line 23.5",
// "score 100 1", "lose (audio 0)".
class EventListener : public Object {
public:
    explicit EventListener(const AudioRecorder* heard = nullptr) : audio(heard) {
        setType("EventListener");
        setSolidness(INTANGIBLE);
    }

    int eventHandler(const Event* event) override {
        const std::string& eventType = event->getType();
        std::string note = eventType;
        if (eventType == CLEAR_LINE_EVENT) {
            note.append(" ").append(number(static_cast<const EventClearLine*>(event)->getLineY()));
        } else if (eventType == LINE_DOWN_EVENT) {
            note.append(" ").append(number(static_cast<const EventLineDown*>(event)->getLineY()));
        } else if (eventType == SCORE_EVENT) {
            const auto* score = static_cast<const EventScore*>(event);
            note.append(" ").append(std::to_string(score->getPoints()));
            note.append(" ").append(std::to_string(score->getLines()));
        } else if (eventType != LOSE_EVENT && eventType != END_EVENT && eventType != TETRONIMO_PLACED_EVENT) {
            return 0;
        }
        if (audio != nullptr) {
            note.append(" (audio ").append(std::to_string(audio->recorded().size())).append(")");
        }
        // Marks the moment in the log, so that tests can order log lines by it.
        LogManager::getInstance().writeLog("EventListener: %s", note.c_str());
        notes.push_back(note);
        return 0;
    }

    std::vector<std::string> notes;

protected:
    ~EventListener() override = default;

private:
    static std::string number(float value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
        return text;
    }

    const AudioRecorder* audio;
};

struct PieceCell {
    int column;
    int row;
};

// Creates the locked tiles of a piece at the cells (in slot order, PASSABLE
// as locking leaves them) and sends "tetronimo_placed" with them and
// `random` as the game's generator, as the piece does when it locks.
inline std::vector<Tile*> lockPiece(const Grid& grid, int pieceType, const std::vector<PieceCell>& cells,
                                    AdditiveRandom& random) {
    EventTetronimoPlaced placed(random);
    std::vector<Tile*> tiles;
    for (std::size_t slot = 0; slot < cells.size(); ++slot) {
        auto* tile = new Tile(grid.cellCentre(cells[slot].column, cells[slot].row), pieceType);
        tile->setSolidness(PASSABLE);
        placed.setTile(static_cast<int>(slot), tile);
        tiles.push_back(tile);
    }
    WorldManager::getInstance().sendEvent(&placed);
    return tiles;
}

inline std::vector<Tile*> lockPiece(const Grid& grid, int pieceType, const std::vector<PieceCell>& cells) {
    AdditiveRandom random(1);
    return lockPiece(grid, pieceType, cells, random);
}

// The piece tiles standing in the well (rows 0 to 24) as 25 lines of 10
// letters, read from the tiles themselves rather than the grid's table.
inline std::string tilesInWell(const Grid& grid) {
    std::string picture;
    for (int row = 0; row < GRID_ROWS; ++row) {
        picture += std::string(GRID_COLUMNS, '.') + "\n";
    }
    const ObjectList objects = WorldManager::getInstance().copyObjects();
    for (int i = 0; i < objects.getCount(); ++i) {
        if (objects.at(i)->getType() != "Tile") {
            continue;
        }
        const auto* tile = static_cast<const Tile*>(objects.at(i));
        const GridCell cell = grid.cellOf(tile->getPosition());
        if (tile->getTileType() >= 1 && tile->getTileType() <= PIECE_TYPES && Grid::insideTable(cell)) {
            picture[static_cast<std::size_t>(cell.row * (GRID_COLUMNS + 1) + cell.column)] =
                pieceLetter(tile->getTileType());
        }
    }
    return picture;
}

// A picture of the whole table from the rows given, the rest empty.
inline std::string tablePicture(const std::vector<std::pair<int, std::string>>& rows) {
    std::vector<std::string> lines(GRID_ROWS, std::string(GRID_COLUMNS, '.'));
    for (const auto& [row, text] : rows) {
        lines[static_cast<std::size_t>(row)] = text;
    }
    std::string picture;
    for (const std::string& line : lines) {
        picture += line + "\n";
    }
    return picture;
}

} // namespace lx::test
