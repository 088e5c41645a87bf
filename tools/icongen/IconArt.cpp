/*
 * Describes the icon as a list of coloured rectangles and turns that list into SVG text or pixels.
 * iconShapes() puts down the well and then the tiles read from LAYOUT, and both output functions
 * paint the list in order, so the two formats show the same picture. Positions stay in canvas
 * units until rasterise() maps its sample points onto them.
 */
#include "IconArt.h"

#include <array>
#include <cstdio>

namespace icongen {
namespace {

// The engine's colours of the pieces shown.
constexpr Rgb PURPLE{128, 0, 128};
constexpr Rgb YELLOW{255, 255, 0};
constexpr Rgb CYAN{0, 255, 255};
constexpr Rgb ORANGE{255, 165, 0};
constexpr Rgb WELL{20, 20, 30};

// A T falling towards a small stack of an O, an I and an L.
constexpr std::array<const char*, 6> LAYOUT{
    "..T...", ".TTT..", "......", "OO..L.", "OO..L.", "IIIILL",
};

// Six cells span 5 * 8 + 7 = 47 units, and a margin of 8.5 on both sides makes 64, which centres
// the layout. The pitch exceeds the tile size by 1, the gap between tiles.
constexpr double CELL_PITCH = 8.0;
constexpr double TILE_SIZE = 7.0;
constexpr double WELL_ORIGIN = 8.5;

Rgb pieceColor(char piece) {
    switch (piece) {
        case 'T': return PURPLE;
        case 'O': return YELLOW;
        case 'I': return CYAN;
        // Stands for 'L'. Any other letter added to LAYOUT would also come out orange until it
        // gets a case.
        default: return ORANGE;
    }
}

Rgb darker(Rgb c) {
    // The product is computed as int, so 255 * 3 does not wrap. The division drops the fraction:
    // 255 gives 153 and 128 gives 76.
    auto scale = [](std::uint8_t v) { return static_cast<std::uint8_t>(v * 3 / 5); };
    return {scale(c.r), scale(c.g), scale(c.b)};
}

// A tile drawn like the game's "[]": a bright square with a dark ring inside.
void addTile(std::vector<Shape>& shapes, double x, double y, Rgb color) {
    // Painted from the outside in, with sides of 7, 4 and 2 units, which leaves a dark ring 1 unit
    // wide. In another order the large square would hide the smaller ones.
    shapes.push_back({x, y, TILE_SIZE, TILE_SIZE, 0.5, color});
    shapes.push_back({x + 1.5, y + 1.5, TILE_SIZE - 3.0, TILE_SIZE - 3.0, 0.0, darker(color)});
    shapes.push_back({x + 2.5, y + 2.5, TILE_SIZE - 5.0, TILE_SIZE - 5.0, 0.0, color});
}

bool covers(const Shape& s, double px, double py) {
    // The left and top edges belong to the shape and the right and bottom ones do not, so shapes
    // that touch never both claim a point.
    if (px < s.x || py < s.y || px >= s.x + s.width || py >= s.y + s.height) {
        return false;
    }
    // Outside a rounded corner when nearer the corner than the radius allows.
    const double r = s.cornerRadius;
    // Clamps the point to the rectangle shrunk by r, then compares the distance with r. For the
    // well, whose corner is (2, 2) with radius 10, the point (3, 3) clamps to (12, 12) and 81 + 81
    // exceeds 100, so it is outside; (5, 5) gives 98 and is inside. With r = 0 nothing is clamped
    // and the test passes.
    const double cx = px < s.x + r ? s.x + r : (px > s.x + s.width - r ? s.x + s.width - r : px);
    const double cy = py < s.y + r ? s.y + r : (py > s.y + s.height - r ? s.y + s.height - r : py);
    const double dx = px - cx;
    const double dy = py - cy;
    return dx * dx + dy * dy <= r * r;
}

std::string hexColor(Rgb c) {
    // Exactly enough for '#', six digits and the closing null.
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "#%02x%02x%02x", c.r, c.g, c.b);
    return text.data();
}

std::string number(double v) {
    std::array<char, 32> text{};
    // Drops trailing zeros, so 7.0 becomes "7". The decimal point follows the C locale, and one
    // that uses a comma would spoil the SVG.
    std::snprintf(text.data(), text.size(), "%g", v);
    return text.data();
}

} // namespace

std::vector<Shape> iconShapes() {
    std::vector<Shape> shapes;
    shapes.push_back({2.0, 2.0, 60.0, 60.0, 10.0, WELL});
    for (std::size_t row = 0; row < LAYOUT.size(); ++row) {
        // Rows are null-terminated strings, so the terminator ends the columns.
        for (std::size_t column = 0; LAYOUT[row][column] != '\0'; ++column) {
            const char piece = LAYOUT[row][column];
            if (piece != '.') {
                addTile(shapes, WELL_ORIGIN + CELL_PITCH * static_cast<double>(column),
                        WELL_ORIGIN + CELL_PITCH * static_cast<double>(row), pieceColor(piece));
            }
        }
    }
    return shapes;
}

std::string svgText(const std::vector<Shape>& shapes) {
    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n";
    for (const Shape& s : shapes) {
        svg += "  <rect x=\"";
        svg += number(s.x);
        svg += "\" y=\"";
        svg += number(s.y);
        svg += "\" width=\"";
        svg += number(s.width);
        svg += "\" height=\"";
        svg += number(s.height);
        // Each text piece closes the quote of the attribute before it, which is why rx can be left
        // out here without unbalancing the tag.
        if (s.cornerRadius > 0.0) {
            svg += "\" rx=\"";
            svg += number(s.cornerRadius);
        }
        svg += "\" fill=\"";
        svg += hexColor(s.color);
        svg += "\"/>\n";
    }
    svg += "</svg>\n";
    return svg;
}

std::vector<std::uint8_t> rasterise(const std::vector<Shape>& shapes, int size) {
    // Four by four samples a pixel smooth the rounded corners and the edges
    // that fall between pixels at the small sizes.
    constexpr int SAMPLES = 4;
    const double unitsPerSample = CANVAS / (size * SAMPLES);
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int red = 0, green = 0, blue = 0, covered = 0;
            for (int sy = 0; sy < SAMPLES; ++sy) {
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    // Adding 0.5 samples the middle of the subcell instead of its corner.
                    const double px = ((x * SAMPLES + sx) + 0.5) * unitsPerSample;
                    const double py = ((y * SAMPLES + sy) + 0.5) * unitsPerSample;
                    const Shape* top = nullptr;
                    // Runs through to the end without a break, because the last shape that covers
                    // the point is the visible one.
                    for (const Shape& s : shapes) {
                        if (covers(s, px, py)) {
                            top = &s;
                        }
                    }
                    if (top != nullptr) {
                        red += top->color.r;
                        green += top->color.g;
                        blue += top->color.b;
                        ++covered;
                    }
                }
            }
            // Colours are averaged over the covered samples alone, so edge pixels keep their full
            // colour and alpha carries the coverage: 8 of 16 samples give 127. The divisor of 1
            // avoids dividing by zero in an empty pixel.
            const int divisor = covered > 0 ? covered : 1;
            pixels.push_back(static_cast<std::uint8_t>(red / divisor));
            pixels.push_back(static_cast<std::uint8_t>(green / divisor));
            pixels.push_back(static_cast<std::uint8_t>(blue / divisor));
            pixels.push_back(static_cast<std::uint8_t>(covered * 255 / (SAMPLES * SAMPLES)));
        }
    }
    return pixels;
}

} // namespace icongen
