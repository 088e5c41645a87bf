/*
 * Models the well as a grid of filled flags, built from a text picture or cell by cell. Reads and
 * writes of single cells go through a bounds check, so callers may ask about cells beyond the
 * edges.
 */
#include "rules/WellCells.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<std::string_view> linesOf(std::string_view picture) {
    std::vector<std::string_view> lines;
    while (!picture.empty()) {
        const std::size_t end = picture.find('\n');
        // Without a line break `end` is npos, and substr then takes the whole rest.
        lines.push_back(picture.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        // A break at the very end leaves nothing behind it, so it adds no empty line; a blank line
        // between others counts as a row.
        picture.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace

WellCells WellCells::fromPicture(std::string_view picture) {
    WellCells well;
    const std::vector<std::string_view> lines = linesOf(picture);
    // The last line lies on the floor.
    int row = WELL_ROWS - static_cast<int>(lines.size());
    for (const std::string_view line : lines) {
        for (int column = 0; column < static_cast<int>(line.size()); ++column) {
            const char c = line[static_cast<std::size_t>(column)];
            if (c != '.' && c != ' ') {
                well.fill(column, row);
            }
        }
        ++row;
    }
    return well;
}

bool WellCells::filled(int column, int row) const {
    return inside(column, row) && rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

bool WellCells::blocked(int column, int row) const {
    // The space above the top row is not part of the wall, so it does not block.
    const bool wallOrFloor = column < 0 || column >= WELL_COLUMNS || row >= WELL_ROWS;
    return wallOrFloor || filled(column, row);
}

void WellCells::fill(int column, int row) {
    if (inside(column, row)) {
        rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = true;
    }
}

bool WellCells::rowComplete(int row) const {
    // Unlike filled(), this does not check the row, which must lie in 0 to WELL_ROWS - 1.
    const auto& cells = rows[static_cast<std::size_t>(row)];
    return std::all_of(cells.begin(), cells.end(), [](bool cell) { return cell; });
}

int WellCells::clearCompleteRows() {
    // Keep the rows that stay, bottom up, and let empty rows fill the top.
    std::array<std::array<bool, WELL_COLUMNS>, WELL_ROWS> kept{};
    int keptRow = WELL_ROWS - 1;
    int cleared = 0;
    for (int row = WELL_ROWS - 1; row >= 0; --row) {
        if (rowComplete(row)) {
            ++cleared;
        } else {
            // keptRow moves up only when a row stays. If just the bottom row is complete, the row
            // above it is copied to the bottom and the rest follow one lower.
            kept[static_cast<std::size_t>(keptRow--)] = rows[static_cast<std::size_t>(row)];
        }
    }
    rows = kept;
    return cleared;
}

bool WellCells::empty() const {
    return std::all_of(rows.begin(), rows.end(), [](const auto& cells) {
        return std::none_of(cells.begin(), cells.end(), [](bool cell) { return cell; });
    });
}
