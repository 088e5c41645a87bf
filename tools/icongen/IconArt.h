#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace icongen {

struct Rgb {
    std::uint8_t r, g, b;
};

// One filled rectangle of the picture, in units of a 64 x 64 canvas.
struct Shape {
    double x, y, width, height;
    double cornerRadius;
    Rgb color;
};

inline constexpr double CANVAS = 64.0;

// The game's icon: a few tiles in the piece colours on the dark well, the
// shapes in drawing order (later ones cover earlier ones).
std::vector<Shape> iconShapes();

// The picture as an SVG document.
std::string svgText(const std::vector<Shape>& shapes);

// The picture rasterised to size x size pixels, 8-bit RGBA rows from the top,
// transparent where no shape covers the canvas.
std::vector<std::uint8_t> rasterise(const std::vector<Shape>& shapes, int size);

} // namespace icongen
