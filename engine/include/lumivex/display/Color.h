#pragma once

namespace lx {

// The engine's colours. Values outside -1 to 24 set no colour at all: such a
// character is drawn in the previous character's colour.
enum Color : int {
    COLOR_NONE = -1,
    BLACK = 0,
    RED,
    GREEN,
    YELLOW,
    BLUE,
    MAGENTA,
    CYAN,
    WHITE,
    ORANGE,
    PURPLE,
    GRAY,
    // The same hues at half opacity, for the ghost piece.
    FADED_RED,
    FADED_GREEN,
    FADED_YELLOW,
    FADED_BLUE,
    FADED_MAGENTA,
    FADED_CYAN,
    FADED_ORANGE,
    FADED_PURPLE,
    // 19 is white, unnamed. Light hues that read well on black: the full ones
    // at 4.5:1 or more, the faded ones (half opacity) at 3:1 or more.
    SKY_BLUE = 20,
    VIOLET,
    FADED_SKY_BLUE,
    FADED_VIOLET,
    FADED_ROSE,
};

inline constexpr int LAST_COLOR_VALUE = 24;

struct Rgba {
    unsigned char r = 0;
    unsigned char g = 0;
    unsigned char b = 0;
    unsigned char a = 255;
    friend constexpr bool operator==(Rgba, Rgba) = default;
};

// True for the values -1 to 24 that the colour table knows.
constexpr bool isDrawableColor(int value) { return value >= COLOR_NONE && value <= LAST_COLOR_VALUE; }

// The colour a drawable value is painted in; white for anything else.
Rgba colorToRgba(int value);

} // namespace lx
