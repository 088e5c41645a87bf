/*
 * Looks for a way to empty the well with the first pieces a seed deals. openingPieces() lists the
 * deal, and findOpeningClear() runs a depth-first search over it, first for two rows and then for
 * four. At each step ClearSearch takes the piece in play or the one the hold gives, tries the
 * poses from restingPoses(), locks the piece and drops wells that pocketsFit() rejects. The turns
 * taken so far form the current path, which becomes the answer on success.
 */
#include "OpeningClear.h"

#include "rules/AdditiveRandom.h"
#include "rules/PieceRules.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace planner {

std::vector<int> openingPieces(std::uint32_t seed) {
    // As the falling piece deals them when it is made.
    AdditiveRandom random(seed);
    PieceSequence sequence;
    // The bags must be filled before the first piece is taken, since both steps draw on the same
    // random numbers and their order decides the deal.
    sequence.fillBags(true, random);
    std::vector<int> pieces{sequence.nextType(random)};
    // The first piece has already left the sequence, so the ones still waiting bring the total to
    // SEQUENCE_LENGTH.
    for (int i = 0; i < SEQUENCE_LENGTH - 1; ++i) {
        pieces.push_back(sequence.at(i));
    }
    return pieces;
}

namespace {

// Every pose a piece can rest in, reached from a few rows over a stack no
// higher than `height` by moves, turns and steps down: one pose for each
// set of cells.
std::vector<Pose> restingPoses(const Well& well, int pieceType, int height) {
    // Rows count downwards, so this starts three rows above the height limit: for a height of 4,
    // at row ROWS - 7.
    const Pose ABOVE{4, ROWS - height - 3, 0};
    std::vector<Pose> resting;
    std::set<std::tuple<int, int, int>> seen{{ABOVE.column, ABOVE.row, ABOVE.rotation}};
    std::vector<Pose> queue{ABOVE};
    for (std::size_t next = 0; next < queue.size(); ++next) {
        // Copied, not referenced, because the push_back below may move the queue's storage.
        const Pose pose = queue[next];
        const Pose below{pose.column, pose.row + 1, pose.rotation};
        if (!fits(well, pieceType, below)) {
            // Different rotations can cover the same four cells. The first such pose found is
            // kept, which spares the search duplicate branches.
            const bool known = std::any_of(resting.begin(), resting.end(),
                                           [&](Pose other) { return sameCells(pieceType, pose, other); });
            if (!known) {
                resting.push_back(pose);
            }
        }
        std::vector<Pose> reached{
            below, {pose.column - 1, pose.row, pose.rotation}, {pose.column + 1, pose.row, pose.rotation}};
        for (const int direction : {1, -1}) {
            Falling turned{pieceType, pose, 0, {}};
            // Turns go through the rules' own key handling instead of being worked out here. A
            // turn that changes nothing returns a pose already in seen and is dropped below.
            turned = afterPass(well, turned, direction > 0 ? Key::CW : Key::CCW, 1000);
            reached.push_back(turned.pose);
        }
        for (const Pose candidate : reached) {
            if (fits(well, pieceType, candidate) &&
                seen.emplace(candidate.column, candidate.row, candidate.rotation).second) {
                queue.push_back(candidate);
            }
        }
    }
    return resting;
}

// Each closed pocket of empty cells under the height limit must take whole
// pieces.
bool pocketsFit(const Well& well, int height) {
    std::array<std::array<bool, COLUMNS>, ROWS> visited{};
    for (int row = ROWS - height; row < ROWS; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            if (well.filled(column, row) ||
                visited[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]) {
                continue;
            }
            int size = 0;
            std::vector<Cell> stack{{column, row}};
            // Marked when pushed, not when popped, so a cell reached from two neighbours is
            // counted once.
            visited[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = true;
            while (!stack.empty()) {
                const Cell cell = stack.back();
                stack.pop_back();
                ++size;
                for (const Cell step : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
                    const Cell near{cell.column + step.column, cell.row + step.row};
                    // The height limit acts as a ceiling, since placements may not rise above it.
                    // The bounds are tested before the well and the visited table are indexed.
                    if (near.column < 0 || near.column >= COLUMNS || near.row < ROWS - height ||
                        near.row >= ROWS || well.filled(near.column, near.row) ||
                        visited[static_cast<std::size_t>(near.row)][static_cast<std::size_t>(near.column)]) {
                        continue;
                    }
                    visited[static_cast<std::size_t>(near.row)][static_cast<std::size_t>(near.column)] = true;
                    stack.push_back(near);
                }
            }
            // A piece fills four cells, so a pocket of 6 cannot be filled exactly. Passing does
            // not prove that a pocket of 8 can be tiled; it just lets the search go on.
            if (size % 4 != 0) {
                return false;
            }
        }
    }
    return true;
}

class ClearSearch {
public:
    explicit ClearSearch(const std::vector<int>& dealt) : pieces(dealt) {}

    // next is the index of the piece after current, and a held value of 0 means an empty hold. On
    // success turns holds the full path; on failure it is as it was before the call.
    bool search(const Well& well, int height, std::size_t next, int current, int held) {
        if (height == 0) {
            return true;
        }
        // Together with the fixed deal, these values decide the outcome, so a state that failed
        // once need not be searched again.
        const auto key = std::make_tuple(well.rowBits(), height, next, current, held);
        if (failed.count(key) != 0) {
            return false;
        }
        // Place the piece in play, or what the hold gives for it.
        if (tryPiece(well, height, next, current, held, false, current)) {
            return true;
        }
        // Swapping equal pieces would repeat the attempt above. The hold supplies the piece, so
        // next does not advance.
        if (held != 0 && held != current && tryPiece(well, height, next, current, held, true, held)) {
            return true;
        }
        // Holding into an empty hold brings out the next dealt piece, which uses it up, hence next
        // + 1.
        if (held == 0 && next < pieces.size()) {
            const int comesOut = pieces[next];
            if (tryPiece(well, height, next + 1, current, held, true, comesOut)) {
                return true;
            }
        }
        failed.insert(key);
        return false;
    }

    std::vector<ClearingTurn> turns;

private:
    // Places `placed`; `current` goes to the hold when `holding`.
    bool tryPiece(const Well& well, int height, std::size_t next, int current, int held, bool holding,
                  int placed) {
        if (placed == 0) {
            return false;
        }
        const int heldAfter = holding ? current : held;
        // Becomes the piece in play after this one locks, or 0 when the deal has run out.
        const int following = next < pieces.size() ? pieces[next] : 0;
        for (const Pose pose : restingPoses(well, placed, height)) {
            const std::array<Cell, 4> cells = cellsOf(placed, pose);
            const bool low = std::all_of(cells.begin(), cells.end(),
                                         [height](Cell cell) { return cell.row >= ROWS - height; });
            if (!low) {
                continue;
            }
            // No spin is passed, as just the resulting well and the number of cleared rows are
            // used here.
            const Locked locked = lockIn(well, placed, pose, TSpin::NONE);
            // Cleared rows lower the target: with a height of 4 and one row cleared, 3 remain. At
            // 0 the well is empty, because no cell was allowed above the limit.
            const int left = height - locked.outcome.rows;
            if (left > 0 && (!pocketsFit(locked.well, left) || following == 0)) {
                continue;
            }
            // Pushed before the recursion so that deeper turns follow it, and popped below if they
            // fail. Success returns without popping.
            turns.push_back({holding, placed, pose});
            if (left == 0 || search(locked.well, left, next + 1, following, heldAfter)) {
                return true;
            }
            turns.pop_back();
        }
        return false;
    }

    // A reference, so the dealt list must outlive the search.
    const std::vector<int>& pieces;
    std::set<std::tuple<std::array<std::uint16_t, ROWS>, int, std::size_t, int, int>> failed;
};

} // namespace

std::optional<std::vector<ClearingTurn>> findOpeningClear(const std::vector<int>& pieces) {
    if (pieces.empty()) {
        return std::nullopt;
    }
    for (const int height : {2, 4}) {
        // A new search for each height, so failures and turns from the two-row attempt do not
        // carry over.
        ClearSearch search(pieces);
        // pieces[0] is in play, so the next index is 1, and the hold starts empty.
        if (search.search(Well(), height, 1, pieces[0], 0)) {
            return search.turns;
        }
    }
    return std::nullopt;
}

} // namespace planner
