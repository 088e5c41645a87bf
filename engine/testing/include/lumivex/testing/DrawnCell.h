#pragma once

#include <lumivex/display/Color.h>
#include <lumivex/world/Vector.h>

namespace lx {

// One character as a game asked the display for it: cell position, character
// and the colour it was painted in (a value outside the table has already
// been replaced by the previous character's colour).
struct DrawnCell {
    Vector position;
    char ch = ' ';
    Color color = COLOR_NONE;
    friend bool operator==(const DrawnCell&, const DrawnCell&) = default;
};

} // namespace lx
