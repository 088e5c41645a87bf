#include "rules/PieceRules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

struct Cell {
    int x = 0;
    int y = 0;
    friend bool operator==(Cell, Cell) = default;
};

Cell cellOf(lx::Vector offset) { return {static_cast<int>(offset.x), static_cast<int>(offset.y)}; }

std::array<Cell, PIECE_SLOTS> shapeOf(int pieceType, int rotation = 0) {
    std::array<Cell, PIECE_SLOTS> cells{};
    for (int slot = 0; slot < PIECE_SLOTS; ++slot) {
        cells[static_cast<std::size_t>(slot)] = cellOf(rotateOffset(slot, pieceType, rotation));
    }
    return cells;
}

TEST(PieceRulesTest, ShapesInSpawnOrientationSlotBySlot) {
    using Shape = std::array<Cell, PIECE_SLOTS>;
    const std::array<Shape, 7> expected{{
        {{{0, 0}, {-1, 0}, {1, 0}, {2, 0}}},   // I
        {{{0, 0}, {0, -1}, {1, -1}, {1, 0}}},  // O
        {{{0, 0}, {-1, -1}, {-1, 0}, {1, 0}}}, // J
        {{{0, 0}, {-1, 0}, {1, 0}, {1, -1}}},  // L
        {{{0, 0}, {-1, 0}, {0, -1}, {1, 0}}},  // T
        {{{0, 0}, {-1, 0}, {0, -1}, {1, -1}}}, // S
        {{{0, 0}, {-1, -1}, {0, -1}, {1, 0}}}, // Z
    }};
    for (int type = 1; type <= 7; ++type) {
        SCOPED_TRACE(type);
        for (int slot = 0; slot < PIECE_SLOTS; ++slot) {
            EXPECT_EQ(cellOf(shapeOffset(slot, type)),
                      expected[static_cast<std::size_t>(type - 1)][static_cast<std::size_t>(slot)]);
        }
    }
}

TEST(PieceRulesTest, UnknownTypesAndSlotsLieAtThePivot) {
    for (const int type : {0, 8, 14, -2, -3, 99}) {
        for (int slot = -1; slot <= PIECE_SLOTS; ++slot) {
            EXPECT_EQ(cellOf(shapeOffset(slot, type)), (Cell{0, 0})) << "type " << type << " slot " << slot;
        }
    }
    for (const int slot : {-1, 4, 100}) {
        EXPECT_EQ(cellOf(shapeOffset(slot, 1)), (Cell{0, 0})) << "slot " << slot;
        EXPECT_EQ(cellOf(rotateOffset(slot, 5, 1)), (Cell{0, 0})) << "slot " << slot;
    }
}

TEST(PieceRulesTest, RotationStatesTurnClockwiseOnTheScreen) {
    // The T piece's slot 1 (left of the pivot) goes above, right, below.
    EXPECT_EQ(cellOf(rotateOffset(1, 5, 0)), (Cell{-1, 0}));
    EXPECT_EQ(cellOf(rotateOffset(1, 5, 1)), (Cell{0, -1}));
    EXPECT_EQ(cellOf(rotateOffset(1, 5, 2)), (Cell{1, 0}));
    EXPECT_EQ(cellOf(rotateOffset(1, 5, 3)), (Cell{0, 1}));
    // Its extra cell, above the pivot at spawn, is on the right in state 1.
    EXPECT_EQ(cellOf(rotateOffset(2, 5, 1)), (Cell{1, 0}));

    for (int type = 1; type <= 7; ++type) {
        for (int slot = 0; slot < PIECE_SLOTS; ++slot) {
            const Cell spawn = cellOf(shapeOffset(slot, type));
            EXPECT_EQ(cellOf(rotateOffset(slot, type, 1)), (Cell{-spawn.y, spawn.x}));
            EXPECT_EQ(cellOf(rotateOffset(slot, type, 2)), (Cell{-spawn.x, -spawn.y}));
            EXPECT_EQ(cellOf(rotateOffset(slot, type, 3)), (Cell{spawn.y, -spawn.x}));
        }
        for (const int state : {-1, 4, 7}) {
            EXPECT_THAT(shapeOf(type, state), ::testing::Each(Cell{0, 0})) << "state " << state;
        }
        EXPECT_EQ(cellOf(rotateOffset(0, type, 2)), (Cell{0, 0}));
    }
}

TEST(PieceRulesTest, TurnedStateWrapsBothWays) {
    EXPECT_EQ(turnedState(0, 1), 1);
    EXPECT_EQ(turnedState(3, 1), 0);
    EXPECT_EQ(turnedState(0, -1), 3);
    EXPECT_EQ(turnedState(2, -1), 1);
}

// The translation a turn from state `from` to `to` tries at `test`.
Cell kick(int test, int from, int to, int pieceType) {
    const lx::Vector a = kickOffset(test, from, pieceType);
    const lx::Vector b = kickOffset(test, to, pieceType);
    return {static_cast<int>(a.x - b.x), static_cast<int>(a.y - b.y)};
}

std::vector<Cell> kicks(int from, int to, int pieceType) {
    std::vector<Cell> tried;
    for (int test = 0; test < KICK_TESTS; ++test) {
        tried.push_back(kick(test, from, to, pieceType));
    }
    return tried;
}

// The kicks of every turn against the tables players know, which list each
// turn's five shifts with y pointing up and the I piece turning about the
// centre of its four-by-four box. Only the shifts matter in play, so a table
// whose offsets were all moved alike would pass, and one with a slip in any
// entry would not.
TEST(PieceRulesTest, KicksOfEveryTurnMatchThePublishedShifts) {
    struct Turn {
        int from;
        int to;
        std::array<Cell, KICK_TESTS> common; // J, L, S, T, Z, y up
        std::array<Cell, KICK_TESTS> i;      // I, y up, about the box's centre
    };
    const std::array<Turn, 8> turns{{
        {0,
         1,
         {{{0, 0}, {-1, 0}, {-1, 1}, {0, -2}, {-1, -2}}},
         {{{0, 0}, {-2, 0}, {1, 0}, {-2, -1}, {1, 2}}}},
        {1, 0, {{{0, 0}, {1, 0}, {1, -1}, {0, 2}, {1, 2}}}, {{{0, 0}, {2, 0}, {-1, 0}, {2, 1}, {-1, -2}}}},
        {1, 2, {{{0, 0}, {1, 0}, {1, -1}, {0, 2}, {1, 2}}}, {{{0, 0}, {-1, 0}, {2, 0}, {-1, 2}, {2, -1}}}},
        {2,
         1,
         {{{0, 0}, {-1, 0}, {-1, 1}, {0, -2}, {-1, -2}}},
         {{{0, 0}, {1, 0}, {-2, 0}, {1, -2}, {-2, 1}}}},
        {2, 3, {{{0, 0}, {1, 0}, {1, 1}, {0, -2}, {1, -2}}}, {{{0, 0}, {2, 0}, {-1, 0}, {2, 1}, {-1, -2}}}},
        {3, 2, {{{0, 0}, {-1, 0}, {-1, -1}, {0, 2}, {-1, 2}}}, {{{0, 0}, {-2, 0}, {1, 0}, {-2, -1}, {1, 2}}}},
        {3, 0, {{{0, 0}, {-1, 0}, {-1, -1}, {0, 2}, {-1, 2}}}, {{{0, 0}, {1, 0}, {-2, 0}, {1, -2}, {-2, 1}}}},
        {0, 3, {{{0, 0}, {1, 0}, {1, 1}, {0, -2}, {1, -2}}}, {{{0, 0}, {-1, 0}, {2, 0}, {-1, 2}, {2, -1}}}},
    }};
    // Where the I's pivot stands in each state, within the box its four
    // states share: the spawn row, then the column right of it, the row
    // below, the column of the pivot.
    const std::array<Cell, ROTATION_STATES> iPivot{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    const auto yDown = [](Cell up) { return Cell{up.x, -up.y}; };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(testing::Message() << "turn " << turn.from << " to " << turn.to);
        const Cell iFirst = kick(0, turn.from, turn.to, 1);
        const auto from = static_cast<std::size_t>(turn.from);
        const auto to = static_cast<std::size_t>(turn.to);
        EXPECT_EQ(iFirst, (Cell{iPivot[to].x - iPivot[from].x, iPivot[to].y - iPivot[from].y}));
        for (int test = 0; test < KICK_TESTS; ++test) {
            SCOPED_TRACE(testing::Message() << "test " << test);
            const auto t = static_cast<std::size_t>(test);
            const Cell i = kick(test, turn.from, turn.to, 1);
            EXPECT_EQ((Cell{i.x - iFirst.x, i.y - iFirst.y}), yDown(turn.i[t]));
            // Every type but I and O, the unknown ones included, shares a table.
            for (const int type : {3, 4, 5, 6, 7, 0, 9}) {
                EXPECT_EQ(kick(test, turn.from, turn.to, type), yDown(turn.common[t])) << "type " << type;
            }
            // The O piece has one shift for all five tests.
            EXPECT_EQ(kick(test, turn.from, turn.to, 2), kick(0, turn.from, turn.to, 2));
        }
    }
}

TEST(PieceRulesTest, TurnsTryTheirKicksInOrder) {
    // A T piece turned clockwise from spawn: in place, left, left and up,
    // two down, left and two down.
    EXPECT_EQ(kicks(0, 1, 5), (std::vector<Cell>{{0, 0}, {-1, 0}, {-1, -1}, {0, 2}, {-1, 2}}));
    // Back from state 3 to spawn, the first kick pushes the piece away from
    // the right wall, one cell left.
    EXPECT_EQ(kick(1, 3, 0, 5), (Cell{-1, 0}));
    // The I piece turned clockwise from spawn moves its pivot one cell right.
    EXPECT_EQ(kick(0, 0, 1, 1), (Cell{1, 0}));
    // The O piece's translation undoes its turn about a corner tile.
    for (int state = 0; state < ROTATION_STATES; ++state) {
        const int next = turnedState(state, 1);
        std::array<Cell, PIECE_SLOTS> before = shapeOf(2, state);
        std::array<Cell, PIECE_SLOTS> after = shapeOf(2, next);
        const Cell shift = kick(0, state, next, 2);
        for (Cell& cell : after) {
            cell = {cell.x + shift.x, cell.y + shift.y};
        }
        auto byPosition = [](Cell a, Cell b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
        std::sort(before.begin(), before.end(), byPosition);
        std::sort(after.begin(), after.end(), byPosition);
        EXPECT_EQ(after, before) << "from state " << state;
    }
}

TEST(PieceRulesTest, PreviewPicturesRowByRow) {
    struct Case {
        int type;
        std::array<const char*, PREVIEW_ROWS> rows;
    };
    const Case cases[] = {
        {1, {"[]", "[]", "[]", "[]"}},
        {2, {"", "[][]", "[][]", ""}},
        {3, {"  []", "  []", "[][]", ""}},
        {4, {"[]  ", "[]  ", "[][]", ""}},
        {5, {"", "  []  ", "[][][]", ""}},
        {6, {"", "  [][]", "[][]  ", ""}},
        {7, {"", "[][]  ", "  [][]", ""}},
        {0, {"", "", "", ""}},
        {8, {"", "", "", ""}},
        {-2, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Rows left over from an earlier picture are emptied first.
        std::string row1 = "old";
        std::string row2 = "old";
        std::string row3 = "old";
        std::string row4 = "old";
        previewRows(c.type, row1, row2, row3, row4);
        EXPECT_EQ(row1, c.rows[0]);
        EXPECT_EQ(row2, c.rows[1]);
        EXPECT_EQ(row3, c.rows[2]);
        EXPECT_EQ(row4, c.rows[3]);
    }
}

// The bag that seven values of the generator make, in drawing order.
std::vector<int> drawnBag(const std::array<int, 7>& values) {
    std::vector<int> left{1, 2, 3, 4, 5, 6, 7};
    std::vector<int> drawn;
    for (int n = 7; n > 1; --n) {
        const auto index = static_cast<std::size_t>(values[static_cast<std::size_t>(7 - n)] % n);
        drawn.push_back(left[index]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(index));
    }
    drawn.push_back(left.front());
    return drawn;
}

std::array<int, 7> nextValues(AdditiveRandom& random) {
    std::array<int, 7> values{};
    for (int& value : values) {
        value = random.next();
    }
    return values;
}

std::vector<int> entries(const PieceSequence& sequence, int first, int count) {
    std::vector<int> found;
    for (int i = first; i < first + count; ++i) {
        found.push_back(sequence.at(i));
    }
    return found;
}

std::vector<int> reversed(std::vector<int> bag) {
    std::reverse(bag.begin(), bag.end());
    return bag;
}

TEST(PieceRulesTest, BagsAreStoredInReverseOrderOfDrawingAtSevenValuesEach) {
    for (const unsigned int seed : {1u, 7u, 2026u}) {
        SCOPED_TRACE(seed);
        AdditiveRandom values(seed);
        const std::array<int, 7> first = nextValues(values);
        const std::array<int, 7> second = nextValues(values);
        const std::array<int, 7> third = nextValues(values);
        const int afterThreeBags = values.next();

        AdditiveRandom random(seed);
        PieceSequence sequence;
        sequence.fillBags(true, random);
        EXPECT_EQ(entries(sequence, 0, 7), reversed(drawnBag(first)));
        EXPECT_EQ(entries(sequence, 7, 7), reversed(drawnBag(second)));

        // Six pieces leave the second bag in place and draw nothing.
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(sequence.nextType(random), reversed(drawnBag(first))[static_cast<std::size_t>(i)]);
        }
        EXPECT_EQ(sequence.at(7), reversed(drawnBag(second))[6]);
        EXPECT_EQ(sequence.at(8), 0);
        // The seventh empties the second half, which is refilled at once.
        EXPECT_EQ(sequence.nextType(random), reversed(drawnBag(first))[6]);
        EXPECT_EQ(entries(sequence, 0, 7), reversed(drawnBag(second)));
        EXPECT_EQ(entries(sequence, 7, 7), reversed(drawnBag(third)));
        EXPECT_EQ(random.next(), afterThreeBags) << "a bag drew other than seven values";

        // Without the flag only the second half is drawn.
        AdditiveRandom alone(seed);
        PieceSequence single;
        single.fillBags(false, alone);
        EXPECT_EQ(entries(single, 0, 7), std::vector<int>(7, 0));
        EXPECT_EQ(entries(single, 7, 7), reversed(drawnBag(first)));
        EXPECT_EQ(alone.next(), second[0]);
    }
}

TEST(PieceRulesTest, EveryBagIsAPermutationAndNoTypeComesThreeTimesRunning) {
    for (const unsigned int seed : {1u, 2u, 3u, 42u, 1767268800u}) {
        SCOPED_TRACE(seed);
        AdditiveRandom random(seed);
        PieceSequence sequence;
        sequence.fillBags(true, random);
        std::vector<int> dealt;
        for (int i = 0; i < 7 * 200; ++i) {
            dealt.push_back(sequence.nextType(random));
        }
        for (std::size_t bag = 0; bag < dealt.size(); bag += 7) {
            std::vector<int> pieces(dealt.begin() + static_cast<std::ptrdiff_t>(bag),
                                    dealt.begin() + static_cast<std::ptrdiff_t>(bag + 7));
            std::sort(pieces.begin(), pieces.end());
            ASSERT_EQ(pieces, (std::vector<int>{1, 2, 3, 4, 5, 6, 7})) << "bag from piece " << bag;
        }
        for (std::size_t i = 2; i < dealt.size(); ++i) {
            ASSERT_FALSE(dealt[i] == dealt[i - 1] && dealt[i] == dealt[i - 2]) << "piece " << i;
        }
    }
}

} // namespace
