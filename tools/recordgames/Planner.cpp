/*
 * Finds the places a falling piece can lock in, scores each and picks the best. choose runs
 * bestPlacement for the piece in play and, when a hold is possible, for the piece it would bring
 * out. bestPlacement takes its candidates from placements, a breadth-first search with one pass
 * per step, then gives each to judgeLock for the lock itself and to wellValue and bestDrop for
 * what follows. Trial locks are made on copies, so the caller's well stays as it was.
 */
#include "Planner.h"

#include "play/Grid.h"
#include "rules/ModernGravity.h"
#include "rules/PieceRules.h"
#include "rules/TileTypes.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace planner {

Well Well::of(const Grid& grid) {
    Well well;
    for (int row = 0; row < ROWS; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            if (grid.cellType(column, row) != EMPTY_TILE) {
                well.fill(column, row);
            }
        }
    }
    return well;
}

bool Well::filled(int column, int row) const {
    // The bounds are checked before the row is read or the bit shifted. A cell outside the well
    // answers false, even below the floor, so collision tests must go through blocked.
    return column >= 0 && column < COLUMNS && row >= 0 && row < ROWS &&
           ((static_cast<unsigned>(bits[static_cast<std::size_t>(row)]) >> static_cast<unsigned>(column)) &
            1U) != 0;
}

bool Well::blocked(int column, int row) const {
    // A negative row is no obstacle by itself: a piece may stand partly above the well, but not
    // beyond the side walls, even up there.
    return column < 0 || column >= COLUMNS || row >= ROWS || filled(column, row);
}

void Well::fill(int column, int row) {
    // Tiles outside the well are dropped silently, so a lock reaching above the top row leaves no
    // trace of them here; toppedOut looks at the piece's cells instead.
    if (column >= 0 && column < COLUMNS && row >= 0 && row < ROWS) {
        bits[static_cast<std::size_t>(row)] |= static_cast<std::uint16_t>(1U << column);
    }
}

int Well::clearRows() {
    // The rows kept are packed down onto the floor; as many rows as were
    // cleared are left over at the top, and empty.
    int bottom = ROWS;
    for (int row = ROWS - 1; row >= 0; --row) {
        if (bits[static_cast<std::size_t>(row)] != FULL_ROW) {
            // The target is never above the row being read, so no unread row is overwritten. With
            // the two floor rows full, the row above them lands on the floor and bottom ends at 2,
            // the number cleared.
            bits[static_cast<std::size_t>(--bottom)] = bits[static_cast<std::size_t>(row)];
        }
    }
    const int cleared = bottom;
    for (int row = 0; row < cleared; ++row) {
        bits[static_cast<std::size_t>(row)] = 0;
    }
    return cleared;
}

bool Well::empty() const {
    return std::all_of(bits.begin(), bits.end(), [](std::uint16_t row) { return row == 0; });
}

WellCells Well::cells() const {
    WellCells cells;
    for (int row = 0; row < ROWS; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            if (filled(column, row)) {
                cells.fill(column, row);
            }
        }
    }
    return cells;
}

std::array<Cell, 4> cellsOf(int pieceType, Pose pose) {
    std::array<Cell, 4> cells{};
    for (int slot = 0; slot < PIECE_SLOTS; ++slot) {
        const lx::Vector offset = rotateOffset(slot, pieceType, pose.rotation);
        cells[static_cast<std::size_t>(slot)] = {pose.column + static_cast<int>(std::lround(offset.x)),
                                                 pose.row + static_cast<int>(std::lround(offset.y))};
    }
    return cells;
}

bool fits(const Well& well, int pieceType, Pose pose) {
    const std::array<Cell, 4> cells = cellsOf(pieceType, pose);
    return std::none_of(cells.begin(), cells.end(),
                        [&well](Cell cell) { return well.blocked(cell.column, cell.row); });
}

bool sameCells(int pieceType, Pose a, Pose b) {
    std::array<Cell, 4> first = cellsOf(pieceType, a);
    std::array<Cell, 4> second = cellsOf(pieceType, b);
    const auto order = [](Cell x, Cell y) { return x.row != y.row ? x.row < y.row : x.column < y.column; };
    std::sort(first.begin(), first.end(), order);
    std::sort(second.begin(), second.end(), order);
    return first == second;
}

namespace {

bool shift(const Well& well, Falling& piece, int dx, int dy) {
    const Pose moved{piece.pose.column + dx, piece.pose.row + dy, piece.pose.rotation};
    if (!fits(well, piece.pieceType, moved)) {
        return false;
    }
    piece.pose = moved;
    // A step that succeeds, sideways or down, wipes the record of the last turn; a blocked one
    // leaves it. So a T turned at rest keeps its turn through the hard drop, while one that still
    // falls a row loses it.
    piece.last = {};
    return true;
}

// A quarter turn at the first kick test that fits, as the game turns.
bool turn(const Well& well, Falling& piece, int direction) {
    const int from = piece.pose.rotation;
    const int to = turnedState(from, direction);
    for (int test = 0; test < KICK_TESTS; ++test) {
        const lx::Vector before = kickOffset(test, from, piece.pieceType);
        const lx::Vector after = kickOffset(test, to, piece.pieceType);
        // The kick is the old state's offset minus the new one's: with x at 1 before and -1 after,
        // the pivot moves two columns right. If no test fits, the piece stays as it was, last
        // action included.
        const Pose turned{piece.pose.column + static_cast<int>(std::lround(before.x - after.x)),
                          piece.pose.row + static_cast<int>(std::lround(before.y - after.y)), to};
        if (fits(well, piece.pieceType, turned)) {
            piece.pose = turned;
            piece.last = {true, test};
            return true;
        }
    }
    return false;
}

// The pass's fall: every pass of soft drop, else when the count runs out.
void fall(const Well& well, Falling& piece, bool soft, int fallEvery) {
    // Soft drop skips the count by short circuit. With fallEvery 3 and the counter at 0, two
    // ordinary passes only count, and the third falls and restarts from 0. The counter restarts
    // even when the piece rests and cannot fall.
    if (!soft && ++piece.fallCounter < fallEvery) {
        return;
    }
    piece.fallCounter = 0;
    shift(well, piece, 0, 1);
}

void hardDrop(const Well& well, Falling& piece) {
    while (shift(well, piece, 0, 1)) {
    }
}

// The key's own effect; false when it changes nothing (a blocked move or
// turn, soft drop of a piece that cannot fall).
bool press(const Well& well, Falling& piece, Key key) {
    switch (key) {
        case Key::LEFT: return shift(well, piece, -1, 0);
        case Key::RIGHT: return shift(well, piece, 1, 0);
        case Key::CW: return turn(well, piece, 1);
        case Key::CCW: return turn(well, piece, -1);
        case Key::SOFT:
            // This only asks whether there is room below; fall makes the step in the same pass.
            // Moving the piece here too would take it down two rows.
            return fits(well, piece.pieceType, {piece.pose.column, piece.pose.row + 1, piece.pose.rotation});
        case Key::HARD: hardDrop(well, piece); return true;
        case Key::HOLD: return false;
    }
    return false;
}

TSpin spinOf(const Well& well, const Falling& piece) {
    if (piece.pieceType != T_PIECE) {
        return TSpin::NONE;
    }
    return detectTSpin(well.cells(), {piece.pose.column, piece.pose.row, piece.pose.rotation}, piece.last);
}

// The breadth-first search's table: a state is the pose, the fall count
// and, for a T piece, whether the last action was a turn (and by the last
// kick test), which is all the T-spin looks at.
constexpr int COLUMN_BASE = 3;
// A pivot may stand outside the well while the tiles fit, so the table has margins: columns -3 to
// COLUMNS + 2 and rows -6 to ROWS + 1.
constexpr int COLUMN_SPAN = COLUMNS + 6;
constexpr int ROW_BASE = 6;
constexpr int ROW_SPAN = ROWS + 8;
constexpr int LAST_KINDS = 3;

int lastKind(const LastAction& last) {
    if (!last.turn) {
        return 0;
    }
    return last.kickTest == KICK_TESTS - 1 ? 2 : 1;
}

LastAction lastOfKind(int kind) {
    switch (kind) {
        case 1: return {true, 0};
        case 2: return {true, KICK_TESTS - 1};
        default: return {};
    }
}

class StateTable {
public:
    // At least one pass, or indexOf would clamp to a reversed range and stateAt would divide by
    // zero.
    StateTable(int type, int fallEvery) : pieceType(type), passes(std::max(fallEvery, 1)) {}

    int indexOf(const Falling& piece) const {
        const int column = piece.pose.column + COLUMN_BASE;
        const int row = piece.pose.row + ROW_BASE;
        if (column < 0 || column >= COLUMN_SPAN || row < 0 || row >= ROW_SPAN) {
            return -1;
        }
        const int kind = pieceType == T_PIECE ? lastKind(piece.last) : 0;
        const int counter = std::clamp(piece.fallCounter, 0, passes - 1);
        // A mixed-base number, from column as the highest digit down to kind. With 3 passes,
        // rotation 2, counter 1 and kind 2 add (2 * 3 + 1) * 3 + 2 = 23 to the part for column and
        // row. A digit that reached its base would make two states share an index.
        return (((column * ROW_SPAN + row) * ROTATION_STATES + piece.pose.rotation) * passes + counter) *
                   LAST_KINDS +
               kind;
    }

    // Takes the digits off in the reverse order of indexOf, so the two must change together: 23
    // gives kind 23 % 3 = 2, leaves 7, gives counter 7 % 3 = 1 and leaves rotation 2.
    Falling stateAt(int index) const {
        Falling piece;
        piece.pieceType = pieceType;
        piece.last = lastOfKind(index % LAST_KINDS);
        index /= LAST_KINDS;
        piece.fallCounter = index % passes;
        index /= passes;
        piece.pose.rotation = index % ROTATION_STATES;
        index /= ROTATION_STATES;
        piece.pose.row = index % ROW_SPAN - ROW_BASE;
        piece.pose.column = index / ROW_SPAN - COLUMN_BASE;
        return piece;
    }

    int size() const { return COLUMN_SPAN * ROW_SPAN * ROTATION_STATES * passes * LAST_KINDS; }

private:
    int pieceType;
    int passes;
};

constexpr std::array<Key, 5> SEARCHED_KEYS{Key::LEFT, Key::RIGHT, Key::CW, Key::CCW, Key::SOFT};

} // namespace

// The answer of press is ignored: a blocked key still uses up its pass, so the piece counts or
// falls as usual.
Falling afterPass(const Well& well, Falling piece, Key key, int fallEvery) {
    press(well, piece, key);
    if (key != Key::HARD) {
        fall(well, piece, key == Key::SOFT, fallEvery);
    }
    return piece;
}

// States leave the queue in the order they entered, so the first arrival at a state took the
// fewest passes, and the first state to drop into a place gives its shortest key list. A state is
// marked when it is queued, which keeps it from entering twice and makes the search end. A start
// outside the table yields no places.
std::vector<Placement> placements(const Well& well, const Falling& piece, int fallEvery) {
    const StateTable table(piece.pieceType, fallEvery);
    struct Visit {
        int parent = -2; // -2: not seen; -1: the start
        Key key = Key::HARD;
    };
    std::vector<Visit> visits(static_cast<std::size_t>(table.size()));
    std::vector<int> queue;
    const int start = table.indexOf(piece);
    if (start < 0) {
        return {};
    }
    visits[static_cast<std::size_t>(start)].parent = -1;
    queue.push_back(start);
    std::vector<Placement> found;
    // A place is known by its pose and its spin.
    std::set<std::pair<int, int>> seen;
    const auto pathTo = [&visits](int index) {
        std::vector<Key> keys;
        for (int at = index; visits[static_cast<std::size_t>(at)].parent != -1;
             at = visits[static_cast<std::size_t>(at)].parent) {
            keys.push_back(visits[static_cast<std::size_t>(at)].key);
        }
        std::reverse(keys.begin(), keys.end());
        return keys;
    };
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const int index = queue[next];
        // The table keeps the kind of the last action only, all that counts.
        const Falling state = index == start ? piece : table.stateAt(index);
        Falling dropped = state;
        hardDrop(well, dropped);
        // Judged after the drop, since falling wipes the turn. The same pose with and without a
        // spin counts as two places, because the spin is part of what is scored.
        const TSpin spin = spinOf(well, dropped);
        if (seen.emplace(table.indexOf({piece.pieceType, dropped.pose, 0, {}}), static_cast<int>(spin))
                .second) {
            std::vector<Key> keys = pathTo(index);
            keys.push_back(Key::HARD);
            found.push_back({dropped.pose, spin, std::move(keys)});
        }
        for (const Key pressed : SEARCHED_KEYS) {
            Falling moved = state;
            // A key that changes nothing is not followed, so a path holds no passes spent waiting.
            if (!press(well, moved, pressed)) {
                continue;
            }
            fall(well, moved, pressed == Key::SOFT, fallEvery);
            const int reached = table.indexOf(moved);
            if (reached < 0 || visits[static_cast<std::size_t>(reached)].parent != -2) {
                continue;
            }
            visits[static_cast<std::size_t>(reached)] = {index, pressed};
            queue.push_back(reached);
        }
    }
    return found;
}

Locked lockIn(const Well& well, int pieceType, Pose pose, TSpin spin) {
    Locked locked{well, {}};
    for (const Cell cell : cellsOf(pieceType, pose)) {
        locked.well.fill(cell.column, cell.row);
    }
    locked.outcome.rows = locked.well.clearRows();
    locked.outcome.spin = spin;
    locked.outcome.wellEmpty = locked.well.empty();
    return locked;
}

namespace {

// How much a point of the scoring is worth against the shape of the well.
constexpr double POINT_WEIGHT = 0.016;
// A T-spin the well holds a slot for is counted at this share of its points.
constexpr double SLOT_SHARE = 0.5;
constexpr double TOPPED_OUT = -1e6;

int heightOf(const Well& well, int column) {
    for (int row = 0; row < ROWS; ++row) {
        if (well.filled(column, row)) {
            return ROWS - row;
        }
    }
    return 0;
}

// The shape alone: holes and the rows they spoil, height, bumps, with one
// deep column left alone as the well for fours.
double shapeValue(const Well& well) {
    std::array<int, COLUMNS> heights{};
    int holes = 0;
    int covering = 0;
    std::array<int, ROWS> rowHoled{};
    for (int column = 0; column < COLUMNS; ++column) {
        const int height = heightOf(well, column);
        heights[static_cast<std::size_t>(column)] = height;
        int above = 0;
        for (int row = ROWS - height; row < ROWS; ++row) {
            if (well.filled(column, row)) {
                ++above;
            } else {
                ++holes;
                covering += std::min(above, 4);
                rowHoled[static_cast<std::size_t>(row)] = 1;
            }
        }
    }
    int rowsWithHoles = 0;
    for (const int holed : rowHoled) {
        rowsWithHoles += holed;
    }
    const auto lowest = static_cast<int>(std::min_element(heights.begin(), heights.end()) - heights.begin());
    int bumps = 0;
    for (int column = 0; column + 1 < COLUMNS; ++column) {
        // Both steps beside the lowest column are left out, so a deep well costs no bumps. Of
        // several equally low columns, the leftmost is taken.
        if (column == lowest || column + 1 == lowest) {
            continue;
        }
        bumps += std::abs(heights[static_cast<std::size_t>(column)] -
                          heights[static_cast<std::size_t>(column + 1)]);
    }
    int sides = 99;
    if (lowest > 0) {
        sides = std::min(sides, heights[static_cast<std::size_t>(lowest - 1)]);
    }
    if (lowest + 1 < COLUMNS) {
        sides = std::min(sides, heights[static_cast<std::size_t>(lowest + 1)]);
    }
    const int wellDepth = sides - heights[static_cast<std::size_t>(lowest)];
    const int tallest = *std::max_element(heights.begin(), heights.end());
    int total = 0;
    for (const int height : heights) {
        total += height;
    }
    double value = -4.0 * holes - 3.0 * rowsWithHoles - 0.3 * covering - 0.35 * bumps - 0.05 * total;
    // Depth pays 0.3 a row up to four and costs 0.5 a row past five: depth 4 gives 1.2, depth 7
    // gives 1.2 - 1.0 = 0.2.
    value += 0.3 * std::min(wellDepth, 4) - (wellDepth > 5 ? 0.5 * (wellDepth - 5) : 0.0);
    if (tallest > 8) {
        value -= 0.4 * (tallest - 8);
    }
    // The two height penalties add up: a tallest column of 16 costs 0.4 * 8 + 3.0 * 2 = 9.2.
    if (tallest > 14) {
        value -= 3.0 * (tallest - 14);
    }
    return value;
}

bool openAbove(const Well& well, int column, int row) {
    for (int above = row; above >= 0; --above) {
        if (well.filled(column, above)) {
            return false;
        }
    }
    return true;
}

// The well with its best slot for a T-spin (the T pointing down, both
// lower corners and one upper corner taken, reachable from above) filled.
double withTSlot(const Well& well, int level, const ScoreChain& chain) {
    double best = -1e18;
    // These ranges keep all four corners inside the well, so neither a wall nor the floor serves
    // as a corner.
    for (int column = 1; column + 1 < COLUMNS; ++column) {
        for (int row = 1; row + 1 < ROWS; ++row) {
            const Pose down{column, row, 2};
            if (!well.blocked(column - 1, row + 1) || !well.blocked(column + 1, row + 1) ||
                !fits(well, T_PIECE, down) || !openAbove(well, column, row - 1)) {
                continue;
            }
            const bool leftCorner = well.blocked(column - 1, row - 1);
            const bool rightCorner = well.blocked(column + 1, row - 1);
            // Exactly one upper corner may be taken: with none there is no overhang, with both no
            // open side to come in by. The open side must also be clear up to the top.
            if (leftCorner == rightCorner ||
                !openAbove(well, leftCorner ? column + 1 : column - 1, row - 1)) {
                continue;
            }
            // The full spin is assumed, not searched for with keys, nor is it asked whether a T is
            // coming. A slot worth 1200 points at level 1 adds 0.5 * 0.016 * 1200 = 9.6 to the
            // shape left after it.
            const Locked locked = lockIn(well, T_PIECE, down, TSpin::FULL);
            if (locked.outcome.rows == 0) {
                continue;
            }
            const LockAward award = scoreLock(locked.outcome, level, chain);
            best = std::max(best, SLOT_SHARE * POINT_WEIGHT * award.points / std::max(level, 1) +
                                      shapeValue(locked.well));
        }
    }
    return best;
}

// Without a slot withTSlot answers -1e18 and the plain shape stands, so a slot can raise a well's
// value but not lower it.
double wellValue(const Well& well, int level, const ScoreChain& chain) {
    return std::max(shapeValue(well), withTSlot(well, level, chain));
}

// A tile left in the top row or above the well ends the game.
bool toppedOut(int pieceType, Pose pose, int rows) {
    const std::array<Cell, 4> cells = cellsOf(pieceType, pose);
    // Each cleared row is taken to lower the tile by one: a tile in row 0 ends the game when
    // nothing clears, but counts as row 1 and passes when one row does.
    return std::any_of(cells.begin(), cells.end(), [rows](Cell cell) { return cell.row + rows <= 0; });
}

struct Judged {
    double value = 0;
    Well well;
    ScoreChain chain;
};

// The lock's points and what it does to the chain, before the shape.
Judged judgeLock(const Well& well, int pieceType, Pose pose, TSpin spin, int level, const ScoreChain& chain) {
    const Locked locked = lockIn(well, pieceType, pose, spin);
    if (toppedOut(pieceType, pose, locked.outcome.rows)) {
        return {TOPPED_OUT, locked.well, chain};
    }
    const LockAward award = scoreLock(locked.outcome, level, chain);
    double value = POINT_WEIGHT * award.points / std::max(level, 1);
    const bool plainClear = locked.outcome.rows > 0 && locked.outcome.rows < 4 && spin == TSpin::NONE;
    // While back-to-back is ready, a clear of one to three rows without a spin has to earn more
    // than 4 in points or shape to be worth it.
    if (plainClear && chain.backToBackReady) {
        value -= 4.0;
    }
    // A T spent without a spin wastes the piece the slots wait for.
    if (pieceType == T_PIECE && spin == TSpin::NONE && locked.outcome.rows < 4) {
        value -= 1.0;
    }
    return {value, locked.well, award.chainAfter};
}

// The best the next piece can do by a straight drop, shape included.
double bestDrop(const Well& well, int pieceType, int level, const ScoreChain& chain) {
    double best = -1e18;
    for (int rotation = 0; rotation < ROTATION_STATES; ++rotation) {
        for (int column = -2; column < COLUMNS + 2; ++column) {
            // The drop starts above the top, and fits rejects the columns where tiles would stick
            // out. Slides under overhangs and spins are not tried, which keeps this cheap enough
            // to run for each candidate place.
            Pose pose{column, -2, rotation};
            if (!fits(well, pieceType, pose)) {
                continue;
            }
            while (fits(well, pieceType, {pose.column, pose.row + 1, pose.rotation})) {
                ++pose.row;
            }
            const Judged judged = judgeLock(well, pieceType, pose, TSpin::NONE, level, chain);
            if (judged.value <= TOPPED_OUT) {
                continue;
            }
            best = std::max(best, judged.value + wellValue(judged.well, level, judged.chain));
        }
    }
    return best;
}

struct Best {
    double value = -1e18;
    Placement placement;
};

Best bestPlacement(const Situation& situation, const Falling& piece, const std::vector<int>& following) {
    const int fallEvery = fallPasses(situation.level);
    Best best;
    for (Placement& placement : placements(situation.well, piece, fallEvery)) {
        const Judged judged = judgeLock(situation.well, piece.pieceType, placement.pose, placement.spin,
                                        situation.level, situation.chain);
        double value = judged.value;
        if (value > TOPPED_OUT) {
            // The well as it stands sets the starting value, so a following piece can only raise
            // it, even when bestDrop finds nothing and answers -1e18. The following pieces are
            // tried separately on the same well, not one after the other.
            double after = wellValue(judged.well, situation.level, judged.chain);
            for (const int type : following) {
                after = std::max(after, bestDrop(judged.well, type, situation.level, judged.chain));
            }
            value += after;
        }
        // Of two equal places, the one with fewer keys.
        value -= 0.001 * static_cast<double>(placement.keys.size());
        // Since best starts at -1e18, a place that ends the game, at about -1e6, is still taken
        // when there is nothing better. With no places at all, the placement keeps an empty key
        // list.
        if (value > best.value) {
            best = {value, std::move(placement)};
        }
    }
    return best;
}

} // namespace

Choice choose(const Situation& situation) {
    std::vector<int> following;
    if (!situation.queue.empty()) {
        following.push_back(situation.queue[0]);
    }
    if (situation.heldType != 0) {
        following.push_back(situation.heldType);
    }
    Best here = bestPlacement(situation, situation.piece, following);
    Choice choice{false, std::move(here.placement), here.value};
    if (!situation.canHold || situation.queue.empty()) {
        return choice;
    }
    const int comesOut = situation.heldType != 0 ? situation.heldType : situation.queue[0];
    Falling held;
    held.pieceType = comesOut;
    held.pose = situation.spawn;
    std::vector<int> afterHold{
        situation.heldType != 0 ? situation.queue[0] : (situation.queue.size() > 1 ? situation.queue[1] : 0)};
    afterHold.push_back(situation.piece.pieceType);
    if (afterHold[0] == 0) {
        afterHold.erase(afterHold.begin());
    }
    Best there = bestPlacement(situation, held, afterHold);
    // The hold must win by more than 0.1, so a near tie keeps the piece in play.
    if (there.value > choice.value + 0.1) {
        choice = {true, std::move(there.placement), there.value};
    }
    return choice;
}

} // namespace planner
