#pragma once

#include <array>
#include <string_view>

inline constexpr int WELL_COLUMNS = 10;
inline constexpr int WELL_ROWS = 25;

// Which cells of the well hold a placed tile, indexed as the playfield's
// table: column 0 at the left, row 0 at the top, row 24 on the floor. A plain
// value for the rules that judge a lock; it knows nothing of tiles or types.
class WellCells {
public:
    // A well drawn as text, one line per row, the last line being the bottom
    // row: '.' or ' ' is an empty cell, any other character a filled one.
    // Lines are read from the left; missing cells and rows are empty, and
    // anything beyond ten columns or twenty-five rows is ignored.
    static WellCells fromPicture(std::string_view picture);

    // Whether a cell holds a tile; false outside the well.
    bool filled(int column, int row) const;
    // Whether a cell stops a piece: a filled cell, the walls or the floor.
    // The rows above the well are open sky.
    bool blocked(int column, int row) const;
    // Fills a cell; a cell outside the well is ignored.
    void fill(int column, int row);
    // Removes every complete row, drops the rows above, and answers how many
    // rows went.
    int clearCompleteRows();
    bool empty() const;

    bool operator==(const WellCells&) const = default;

private:
    static bool inside(int column, int row) {
        return column >= 0 && column < WELL_COLUMNS && row >= 0 && row < WELL_ROWS;
    }
    bool rowComplete(int row) const;

    std::array<std::array<bool, WELL_COLUMNS>, WELL_ROWS> rows{};
};
