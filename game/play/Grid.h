#pragma once

#include <lumivex/world/Object.h>

#include <array>

class AdditiveRandom;
class EventTetronimoPlaced;

inline constexpr int GRID_ROWS = 25;
inline constexpr int GRID_COLUMNS = 10;

// A playfield cell by column (0 at the left) and row (0 at the top).
struct GridCell {
    int column = 0;
    int row = 0;
    friend bool operator==(GridCell, GridCell) = default;
};

// The playfield: a well ten cells wide and twenty-five rows deep between two
// walls and over a floor, all made of tiles. It keeps the table of placed
// tiles and applies the rules that follow each placement: rows completed are
// cleared and everything above drops, points are reported, a top-out ends the
// game. It moves no tile itself; it announces what happened and the tiles
// follow.
class Grid : public lx::Object {
public:
    Grid();

    int eventHandler(const lx::Event* event) override;

    // Records the locked piece, clears and drops rows, reports the points and
    // a top-out, and plays the placement or row-clear sound.
    void tetronimoPlaced(const EventTetronimoPlaced& placed);
    // Writes the world's objects and the filled cells to the log.
    void printHelp() const;
    // A tile of `type` at the centre of the cell, recorded when inside the table.
    void addTile(int column, int row, int tileType);
    void buildBorder();
    // Moves the table's rows above `row` down by one and announces it.
    void shiftRowsDown(int row);

    // The top left corner of the well: the position less half the sprite.
    lx::Vector origin() const;
    lx::Vector cellCentre(int column, int row) const;
    float rowCentre(int row) const;
    GridCell cellOf(lx::Vector where) const;
    static bool insideTable(GridCell cell);
    static bool insideColumns(GridCell cell) { return cell.column >= 0 && cell.column < GRID_COLUMNS; }
    // The type recorded in a cell of the table; 0 for empty or outside.
    int cellType(int column, int row) const;
    // No placed tile is left in the well (its floor is not in the table).
    bool isEmpty() const;

protected:
    ~Grid() override = default;

private:
    int& cell(GridCell where) {
        return cells[static_cast<std::size_t>(where.row * GRID_COLUMNS + where.column)];
    }
    int cell(GridCell where) const {
        return cells[static_cast<std::size_t>(where.row * GRID_COLUMNS + where.column)];
    }
    bool rowComplete(int row) const;
    void clearRow(int row);
    bool topRowTaken() const;
    void announceTopOut() const;
    void playPlacementSound(int rowsCleared, AdditiveRandom& random) const;

    std::array<int, GRID_ROWS * GRID_COLUMNS> cells{};
    // A demo's well is silent: the title music goes on under it.
    bool heard = true;
};
