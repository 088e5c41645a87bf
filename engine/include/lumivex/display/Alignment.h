/*
 * Gives three horizontal alignments fixed values that convert implicitly to int.
 */
#pragma once

namespace lx {

enum Alignment : int {
    ALIGN_LEFT = 0,
    ALIGN_CENTER = 1,
    ALIGN_RIGHT = 2,
};

} // namespace lx
