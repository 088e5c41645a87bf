#pragma once

#include <lumivex/display/Color.h>
#include <lumivex/world/Vector.h>

namespace lx {

// One character as a caller asked for it: cell position, character and the
// colour it was painted in (a value outside the table has already been
// replaced by the previous character's colour).
struct FrameCell {
    Vector position;
    char ch = ' ';
    Color color = COLOR_NONE;
    friend bool operator==(const FrameCell&, const FrameCell&) = default;
};

} // namespace lx
