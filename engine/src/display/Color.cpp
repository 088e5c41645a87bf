#include <lumivex/display/Color.h>

#include <array>

namespace lx {
namespace {

constexpr unsigned char HALF = 128;

// Indexed by value + 1, from COLOR_NONE to FADED_ROSE.
constexpr std::array<Rgba, LAST_COLOR_VALUE + 2> COLOR_TABLE{{
    {255, 255, 255, 255},  // COLOR_NONE
    {0, 0, 0, 255},        // BLACK
    {255, 0, 0, 255},      // RED
    {0, 255, 0, 255},      // GREEN
    {255, 255, 0, 255},    // YELLOW
    {0, 0, 255, 255},      // BLUE
    {255, 0, 255, 255},    // MAGENTA
    {0, 255, 255, 255},    // CYAN
    {255, 255, 255, 255},  // WHITE
    {255, 165, 0, 255},    // ORANGE
    {128, 0, 128, 255},    // PURPLE
    {128, 128, 128, 255},  // GRAY
    {255, 0, 0, HALF},     // FADED_RED
    {0, 255, 0, HALF},     // FADED_GREEN
    {255, 255, 0, HALF},   // FADED_YELLOW
    {0, 0, 255, HALF},     // FADED_BLUE
    {255, 0, 255, HALF},   // FADED_MAGENTA
    {0, 255, 255, HALF},   // FADED_CYAN
    {255, 165, 0, HALF},   // FADED_ORANGE
    {128, 0, 128, HALF},   // FADED_PURPLE
    {255, 255, 255, 255},  // 19, unnamed
    {90, 160, 255, 255},   // SKY_BLUE
    {210, 110, 255, 255},  // VIOLET
    {150, 200, 255, HALF}, // FADED_SKY_BLUE: lighter than SKY_BLUE, to stay 3:1 when faded
    {230, 170, 255, HALF}, // FADED_VIOLET: likewise lighter than VIOLET
    {255, 170, 170, HALF}, // FADED_ROSE: a faded red that stays 3:1
}};

} // namespace

Rgba colorToRgba(int value) {
    if (!isDrawableColor(value)) {
        return COLOR_TABLE[0];
    }
    return COLOR_TABLE[static_cast<std::size_t>(value + 1)];
}

} // namespace lx
