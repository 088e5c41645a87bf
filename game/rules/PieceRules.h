#pragma once

// The falling piece's rules that need no world: the shapes, their rotation
// states, the wall-kick tables, the preview pictures and the bag randomizer.

#include "rules/AdditiveRandom.h"

#include <lumivex/world/Vector.h>

#include <array>
#include <string>

inline constexpr int PIECE_SLOTS = 4;
inline constexpr int ROTATION_STATES = 4;
inline constexpr int KICK_TESTS = 5;
inline constexpr int PREVIEW_ROWS = 4;

// The offset in cells (x right, y down) of a slot of a piece type in its
// spawn orientation; slot 0 is the pivot at (0, 0). (0, 0) for any type or
// slot outside the tables.
lx::Vector shapeOffset(int slot, int pieceType);

// The spawn offset turned into rotation state 0 to 3: 1 is a clockwise
// quarter turn, 3 a counter-clockwise one. (0, 0) for a state outside 0 to 3.
lx::Vector rotateOffset(int slot, int pieceType, int rotation);

// The kick offset of test 0 to 4 in a rotation state for the piece's family.
// A turn from state a to b under test i shifts the piece by
// kickOffset(i, a) - kickOffset(i, b).
lx::Vector kickOffset(int test, int rotation, int pieceType);

// The rotation state one quarter turn (+1 clockwise, -1 counter-clockwise)
// from `rotation`, within 0 to 3.
int turnedState(int rotation, int direction);

// The piece's picture for the preview panels: four rows of "[]" cells.
void previewRows(int pieceType, std::string& row1, std::string& row2, std::string& row3, std::string& row4);

inline constexpr int BAG_SIZE = 7;
inline constexpr int SEQUENCE_LENGTH = 2 * BAG_SIZE;

// The coming pieces, in bags of seven: each bag is one random ordering of
// the seven types, drawn from the game's generator. Entries 0 to 6 always
// hold the next seven pieces.
class PieceSequence {
public:
    // Draws a bag into the second half, and first into the first half too
    // when `both` is set. Exactly seven numbers of `random` a bag.
    void fillBags(bool both, AdditiveRandom& random);
    // The next piece; the rest move up and a used-up second half is refilled
    // from `random`.
    int nextType(AdditiveRandom& random);
    int at(int index) const { return sequence[static_cast<std::size_t>(index)]; }

private:
    void drawBag(int first, AdditiveRandom& random);

    std::array<int, SEQUENCE_LENGTH> sequence{};
};
