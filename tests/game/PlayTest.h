#pragma once

#include "play/Grid.h"
#include "play/Tetronimo.h"
#include "play/Tile.h"
#include "support/GameTest.h"

#include <string>
#include <vector>

namespace lx::test {

// A game in play, headless: the program started with a known seed and a
// game begun from its menu, with pictures of the well that tell the falling
// piece and its ghost apart from the placed tiles.
class PlayTest : public GameTest {
protected:
    // Starts the program and a game at the level `levelKey` chooses on the
    // menu. No pass has run yet: the piece has seen no step.
    void startGame(Key levelKey = NUM1, unsigned int seed = 1) {
        startProgram(seed);
        if (HasFatalFailure()) {
            return;
        }
        tap(levelKey);
        tap(ENTER);
        ASSERT_NE(the<Tetronimo>("Tetronimo"), nullptr);
    }

    static Tetronimo& piece() { return *the<Tetronimo>("Tetronimo"); }
    static Grid& grid() { return *the<Grid>("Grid"); }

    // The cell of a tile of the falling piece, by slot (0 is the pivot).
    static GridCell cellOfSlot(int slot = 0) {
        return grid().cellOf(piece().getTiles()[static_cast<std::size_t>(slot)]->getPosition());
    }

    // Replaces the falling piece by one of `pieceType`, turned by `turns`
    // (+1 clockwise, -1 counter-clockwise) where it appears, then moved so
    // that its pivot stands in the cell (column, row), its ghost under it.
    static void putPiece(int pieceType, int column, int row, const std::vector<int>& turns = {}) {
        Tetronimo& tetronimo = piece();
        tetronimo.respawn(pieceType);
        for (const int turn : turns) {
            tetronimo.rotate(turn);
        }
        const Vector shift = grid().cellCentre(column, row) + tetronimo.getTiles()[0]->getPosition() * -1.0f;
        for (Tile* tile : tetronimo.getTiles()) {
            tile->setPosition(tile->getPosition() + shift);
        }
        tetronimo.refreshGhost();
    }

    // Rows `firstRow` to `lastRow` of the well by the tiles standing in the
    // world: '.' empty, '@' the falling piece, '+' its ghost, a placed tile
    // by its piece letter. The piece is seen over its ghost, as on screen.
    static std::string tilesIn(int firstRow, int lastRow) {
        const int rows = lastRow - firstRow + 1;
        std::vector<std::string> lines(static_cast<std::size_t>(rows), std::string(GRID_COLUMNS, '.'));
        const auto mark = [&](const Object* tile, char letter) {
            const GridCell cell = grid().cellOf(tile->getPosition());
            if (cell.row >= firstRow && cell.row <= lastRow && cell.column >= 0 &&
                cell.column < GRID_COLUMNS) {
                lines[static_cast<std::size_t>(cell.row - firstRow)][static_cast<std::size_t>(cell.column)] =
                    letter;
            }
        };
        for (const Object* object : objectsOfType("Tile")) {
            const auto* tile = static_cast<const Tile*>(object);
            if (tile->getSolidness() == PASSABLE && tile->getTileType() >= 1 &&
                tile->getTileType() <= PIECE_TYPES) {
                mark(tile, pieceLetter(tile->getTileType()));
            }
        }
        if (countOfType("Tetronimo") == 1) {
            for (const Tile* ghost : piece().getGhostTiles()) {
                if (ghost != nullptr) {
                    mark(ghost, '+');
                }
            }
            for (const Tile* tile : piece().getTiles()) {
                mark(tile, '@');
            }
        }
        std::string text;
        for (const std::string& line : lines) {
            text += line + '\n';
        }
        return text;
    }

    // Ghost tiles standing in the world, whoever made them.
    static int ghostTilesInWorld() {
        int count = 0;
        for (const Object* object : objectsOfType("Tile")) {
            count += isGhostType(static_cast<const Tile*>(object)->getTileType()) ? 1 : 0;
        }
        return count;
    }

    // Log lines whose message is exactly `message`.
    int linesWith(const std::string& message) const { return static_cast<int>(logLinesWith(message).size()); }
};

// The name of a table case in test names: its `name` field.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& testCase) {
    return testCase.param.name;
}

} // namespace lx::test
