#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <array>
#include <vector>

namespace sf {
class Font;
class RenderTarget;
} // namespace sf

namespace lx {

// One frame's characters as a single triangle list, textured from the font's
// glyph page, so that a frame costs one draw call. Each glyph gets the quad
// a one-character bold text would get, and each background cell is textured
// from the page's white square, so the pixels match drawing cell by cell.
class CellBatch {
public:
    // Looks up the glyph of every 8-bit character at `characterSize`, bold,
    // once: asking the font for a glyph it lacks mid-frame could grow its
    // page. Without a font only backgrounds are drawn (untextured).
    void prepare(const sf::Font* newFont, unsigned int characterSize);

    // Appends an opaque rectangle.
    void addRectangle(sf::FloatRect rect, sf::Color color);
    // Appends the glyph of `ch` with its origin at (x, y), as a text of one
    // character placed there would draw it. Nothing for blank characters or
    // when there is no font.
    void addGlyph(float x, float y, char ch, sf::Color color);

    // The box that holds every glyph's quad, relative to the glyph's origin;
    // empty without a font.
    sf::FloatRect glyphExtent() const { return extent; }

    bool empty() const { return vertices.empty(); }
    // Draws everything appended, in order, with one call, and empties the
    // batch (keeping its memory for the next frame).
    void drawTo(sf::RenderTarget& target);
    void clear() { vertices.clear(); }

private:
    // A glyph quad relative to the text's origin, and where the page holds
    // its image.
    struct GlyphQuad {
        bool drawn = false;
        float left = 0, top = 0, right = 0, bottom = 0;
        float u1 = 0, v1 = 0, u2 = 0, v2 = 0;
    };

    const sf::Font* font = nullptr;
    unsigned int size = 0;
    std::array<GlyphQuad, 256> glyphs{};
    sf::FloatRect extent;
    std::vector<sf::Vertex> vertices;
};

} // namespace lx
