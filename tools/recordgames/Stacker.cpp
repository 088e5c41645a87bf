#include "Stacker.h"

#include "play/Grid.h"
#include "play/Tile.h"
#include "rules/PieceRules.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

using Table = std::array<std::array<bool, GRID_COLUMNS>, GRID_ROWS>;

// The index of the right column, and so also the number of columns to its left, which the loops
// use as their bound.
constexpr int WELL = GRID_COLUMNS - 1;

bool& at(Table& table, int row, int column) {
    return table[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

bool at(const Table& table, int row, int column) {
    return table[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

// Rows full but for the right column, counted from the floor.
int readyRows(const Table& table) {
    int rows = 0;
    for (int row = GRID_ROWS - 1; row >= 0; --row) {
        for (int column = 0; column < WELL; ++column) {
            if (!at(table, row, column)) {
                return rows;
            }
        }
        ++rows;
    }
    return rows;
}

// Rows full but for the right column, anywhere.
int fullRows(const Table& table) {
    int rows = 0;
    for (int row = 0; row < GRID_ROWS; ++row) {
        bool full = true;
        for (int column = 0; column < WELL; ++column) {
            full = full && at(table, row, column);
        }
        rows += full ? 1 : 0;
    }
    return rows;
}

bool cell(const Table& table, int pieceType, int rotation, int slot, int pivotColumn, int pivotRow,
          int& column, int& row) {
    const lx::Vector offset = rotateOffset(slot, pieceType, rotation);
    column = pivotColumn + static_cast<int>(std::lround(offset.x));
    row = pivotRow + static_cast<int>(std::lround(offset.y));
    // Column and row are written even when the answer is false. Rows above the top count as free,
    // so a caller must check for a negative row before it reads the table, as judge does.
    return column >= 0 && column < GRID_COLUMNS && row < GRID_ROWS && (row < 0 || !at(table, row, column));
}

bool fits(const Table& table, int pieceType, int rotation, int pivotColumn, int pivotRow) {
    for (int slot = 0; slot < PIECE_SLOTS; ++slot) {
        int column = 0;
        int row = 0;
        if (!cell(table, pieceType, rotation, slot, pivotColumn, pivotRow, column, row)) {
            return false;
        }
    }
    return true;
}

bool judge(Table table, int pieceType, int rotation, int pivotColumn, bool ready, double& value) {
    int pivotRow = 1;
    if (!fits(table, pieceType, rotation, pivotColumn, pivotRow)) {
        // False means the piece does not fit where the drop starts; value is then untouched.
        return false;
    }
    while (fits(table, pieceType, rotation, pivotColumn, pivotRow + 1)) {
        ++pivotRow;
    }
    bool inWell = false;
    for (int slot = 0; slot < PIECE_SLOTS; ++slot) {
        int column = 0;
        int row = 0;
        cell(table, pieceType, rotation, slot, pivotColumn, pivotRow, column, row);
        inWell = inWell || column == WELL;
        if (row >= 0) {
            at(table, row, column) = true;
        }
    }
    if (inWell && !(ready && pieceType == I_PIECE)) {
        // An unwanted drop into the right column still counts as an answer, only a very bad one,
        // so it is chosen when nothing else fits.
        value = -1e9;
        return true;
    }
    int holes = 0;
    int heights = 0;
    int bumps = 0;
    int lastHeight = -1;
    for (int column = 0; column < WELL; ++column) {
        int height = 0;
        for (int row = 0; row < GRID_ROWS; ++row) {
            // The topmost tile sets the height, and each gap below it is a hole: a lone tile in
            // the third row from the floor gives height 3 and 2 holes, costing 3 + 24 before
            // bumps.
            if (at(table, row, column) && height == 0) {
                height = GRID_ROWS - row;
            } else if (!at(table, row, column) && height != 0) {
                ++holes;
            }
        }
        heights += height;
        bumps += lastHeight < 0 ? 0 : std::abs(height - lastHeight);
        lastHeight = height;
    }
    value = (inWell ? 1e6 : 0) + 20.0 * fullRows(table) - 12.0 * holes - 1.0 * heights - 1.5 * bumps;
    return true;
}

} // namespace

Stacker::Target Stacker::choose(const Grid& grid, int pieceType, bool canHold, int heldType) {
    Table table{};
    for (int row = 0; row < GRID_ROWS; ++row) {
        for (int column = 0; column < GRID_COLUMNS; ++column) {
            at(table, row, column) = grid.cellType(column, row) != EMPTY_TILE;
        }
    }
    const bool ready = readyRows(table) >= 4;
    // Fewer rows may take an I piece that cannot wait in the hold.
    const bool someReady = readyRows(table) >= 1;
    // An I piece waits in the hold until four rows wait for it.
    if (canHold &&
        ((pieceType == I_PIECE && !ready) || (pieceType != I_PIECE && ready && heldType == I_PIECE))) {
        return {0, 0, true};
    }
    Target best;
    double bestValue = -1e18;
    for (int rotation = 0; rotation < ROTATION_STATES; ++rotation) {
        // A pivot may lie outside the grid while the tiles lie inside, hence the two extra columns
        // on each side. Ties keep the first place found.
        for (int column = -2; column < GRID_COLUMNS + 2; ++column) {
            double value = 0;
            if (judge(table, pieceType, rotation, column, someReady, value) && value > bestValue) {
                bestValue = value;
                best = {rotation, column, false};
            }
        }
    }
    return best;
}
