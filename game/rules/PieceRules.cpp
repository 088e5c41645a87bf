/*
 * Holds the piece tables and the arithmetic on them, and deals the coming pieces. A spawn offset
 * comes from shapeOffset, is turned by rotateOffset and is then shifted by the difference of two
 * kickOffset values. Piece types run from 1 to 7 and are lowered by one to index the tables.
 * PieceSequence keeps two bags in one array, with 0 marking a used-up entry.
 */
#include "rules/PieceRules.h"

#include <vector>

namespace {

using Offsets = std::array<lx::Vector, PIECE_SLOTS>;

// Spawn shapes of the types I, O, J, L, T, S, Z.
constexpr std::array<Offsets, 7> SHAPES{{
    {{{0, 0}, {-1, 0}, {1, 0}, {2, 0}}},
    {{{0, 0}, {0, -1}, {1, -1}, {1, 0}}},
    {{{0, 0}, {-1, -1}, {-1, 0}, {1, 0}}},
    {{{0, 0}, {-1, 0}, {1, 0}, {1, -1}}},
    {{{0, 0}, {-1, 0}, {0, -1}, {1, 0}}},
    {{{0, 0}, {-1, 0}, {0, -1}, {1, -1}}},
    {{{0, 0}, {-1, -1}, {0, -1}, {1, 0}}},
}};

using KickTable = std::array<std::array<lx::Vector, KICK_TESTS>, ROTATION_STATES>;

// Offsets by state and test, y pointing down.
constexpr KickTable JLSTZ_KICKS{{
    {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    {{{0, 0}, {1, 0}, {1, 1}, {0, -2}, {1, -2}}},
    {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    {{{0, 0}, {-1, 0}, {-1, 1}, {0, -2}, {-1, -2}}},
}};

// Even test 0 can shift this piece, since its pivot is not its middle: from state 0 to 1 it moves
// by (0, 0) - (-1, 0), one cell right.
constexpr KickTable I_KICKS{{
    {{{0, 0}, {-1, 0}, {2, 0}, {-1, 0}, {2, 0}}},
    {{{-1, 0}, {0, 0}, {0, 0}, {0, -1}, {0, 2}}},
    {{{-1, -1}, {1, -1}, {-2, -1}, {1, 0}, {-2, 0}}},
    {{{0, -1}, {0, -1}, {0, -1}, {0, 1}, {0, -2}}},
}};

// The O piece turns about a corner tile; one offset per state, whatever the test.
constexpr std::array<lx::Vector, ROTATION_STATES> O_KICKS{{{0, 0}, {0, 1}, {-1, 1}, {-1, 0}}};

bool inRange(int value, int count) { return value >= 0 && value < count; }

} // namespace

lx::Vector shapeOffset(int slot, int pieceType) {
    if (!inRange(slot, PIECE_SLOTS) || !inRange(pieceType - 1, static_cast<int>(SHAPES.size()))) {
        return {};
    }
    return SHAPES[static_cast<std::size_t>(pieceType - 1)][static_cast<std::size_t>(slot)];
}

lx::Vector rotateOffset(int slot, int pieceType, int rotation) {
    const lx::Vector offset = shapeOffset(slot, pieceType);
    switch (rotation) {
        case 0: return offset;
        // With y pointing down, the T's upper cell (0, -1) becomes (1, 0), to the right of the
        // pivot.
        case 1: return {-offset.y, offset.x};
        case 2: return {-offset.x, -offset.y};
        case 3: return {offset.y, -offset.x};
        default: return {};
    }
}

lx::Vector kickOffset(int test, int rotation, int pieceType) {
    if (!inRange(test, KICK_TESTS) || !inRange(rotation, ROTATION_STATES)) {
        return {};
    }
    const auto state = static_cast<std::size_t>(rotation);
    if (pieceType == 2) {
        // These offsets cancel the turn: from state 0 to 1 the turned cells lie one row too low,
        // and (0, 0) - (0, 1) lifts them back onto the same four cells.
        return O_KICKS[state];
    }
    const KickTable& table = pieceType == 1 ? I_KICKS : JLSTZ_KICKS;
    return table[state][static_cast<std::size_t>(test)];
}

int turnedState(int rotation, int direction) {
    // The remainder of a negative number is negative in C++, so 4 is added before the second one:
    // from state 0 to the left, -1 becomes 3.
    return ((rotation + direction) % ROTATION_STATES + ROTATION_STATES) % ROTATION_STATES;
}

void previewRows(int pieceType, std::string& row1, std::string& row2, std::string& row3, std::string& row4) {
    using Picture = std::array<const char*, PREVIEW_ROWS>;
    // The I, J and L pieces stand upright; the others lie as they spawn.
    static constexpr std::array<Picture, 7> PICTURES{{
        {"[]", "[]", "[]", "[]"},
        {"", "[][]", "[][]", ""},
        {"  []", "  []", "[][]", ""},
        {"[]  ", "[]  ", "[][]", ""},
        {"", "  []  ", "[][][]", ""},
        {"", "  [][]", "[][]  ", ""},
        {"", "[][]  ", "  [][]", ""},
    }};
    // Cleared before the range check, so an unknown type leaves four empty rows rather than the
    // previous picture.
    row1.clear();
    row2.clear();
    row3.clear();
    row4.clear();
    if (!inRange(pieceType - 1, static_cast<int>(PICTURES.size()))) {
        return;
    }
    const Picture& picture = PICTURES[static_cast<std::size_t>(pieceType - 1)];
    row1 = picture[0];
    row2 = picture[1];
    row3 = picture[2];
    row4 = picture[3];
}

void PieceSequence::fillBags(bool both, AdditiveRandom& random) {
    if (both) {
        drawBag(0, random);
    }
    drawBag(BAG_SIZE, random);
}

void PieceSequence::drawBag(int first, AdditiveRandom& random) {
    std::vector<int> left{1, 2, 3, 4, 5, 6, 7};
    std::array<int, BAG_SIZE> drawn{};
    for (int n = BAG_SIZE; n > 1; --n) {
        // n equals the number of types left. A value of 9 with n = 7 gives index 2, so type 3 is
        // taken and cannot be drawn again in this bag.
        const auto index = static_cast<std::size_t>(random.next() % n);
        drawn[static_cast<std::size_t>(BAG_SIZE - n)] = left[index];
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // The last type needs no choice, but the draw is made all the same so that
    // every bag costs seven values of the generator.
    static_cast<void>(random.next());
    drawn[BAG_SIZE - 1] = left.front();
    // Stored in reverse order of drawing.
    for (int i = 0; i < BAG_SIZE; ++i) {
        // The type drawn first lands in the bag's last entry and is therefore dealt last.
        sequence[static_cast<std::size_t>(first + i)] = drawn[static_cast<std::size_t>(BAG_SIZE - 1 - i)];
    }
}

// Call fillBags with `both` set before the first piece is taken; until then the entries are 0,
// which is no piece type.
int PieceSequence::nextType(AdditiveRandom& random) {
    const int next = sequence[0];
    for (std::size_t i = 0; i + 1 < sequence.size(); ++i) {
        sequence[i] = sequence[i + 1];
    }
    sequence.back() = 0;
    // Entry 7 becomes 0 on the seventh call after a fill, when the old second bag has just moved
    // into entries 0 to 6. Refilling at that moment keeps a full bag in view.
    if (sequence[BAG_SIZE] == 0) {
        fillBags(false, random);
    }
    return next;
}
