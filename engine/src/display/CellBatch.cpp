#include "display/CellBatch.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/String.hpp>

#include <algorithm>
#include <locale>

namespace lx {
namespace {

// A text's glyph quad reaches one texel past the glyph's image on every side,
// so that filtering fades its edges out instead of cutting them off.
constexpr float GLYPH_PADDING = 1.0f;

// The centre of the white 2 x 2 square at the top left of every glyph page.
const sf::Vector2f WHITE_TEXEL{1.0f, 1.0f};

// A text draws nothing for these: it moves on over blanks and line breaks
// and skips carriage returns.
bool isBlank(sf::Uint32 codePoint) {
    return codePoint == U' ' || codePoint == U'\t' || codePoint == U'\n' || codePoint == U'\r';
}

} // namespace

void CellBatch::prepare(const sf::Font* newFont, unsigned int characterSize) {
    font = newFont;
    size = characterSize;
    glyphs = {};
    extent = {};
    if (font == nullptr) {
        return;
    }
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    for (std::size_t byte = 0; byte < glyphs.size(); ++byte) {
        // The same conversion from 8 bits as a text's string goes through.
        const sf::String text(static_cast<char>(byte), std::locale());
        const sf::Uint32 codePoint = text[0];
        if (isBlank(codePoint)) {
            continue;
        }
        const sf::Glyph& glyph = font->getGlyph(codePoint, size, true);
        // A one-character text starts at its kerning after "no character",
        // with its baseline one character size below its origin.
        const float originX = 0.0f + font->getKerning(0, codePoint, size);
        const auto baseline = static_cast<float>(size);
        GlyphQuad& quad = glyphs[byte];
        quad.drawn = true;
        // Each edge is summed in the order a text sums it, so that it rounds
        // the same way.
        quad.left = originX + (glyph.bounds.left - GLYPH_PADDING);
        quad.top = baseline + (glyph.bounds.top - GLYPH_PADDING);
        quad.right = originX + (glyph.bounds.left + glyph.bounds.width + GLYPH_PADDING);
        quad.bottom = baseline + (glyph.bounds.top + glyph.bounds.height + GLYPH_PADDING);
        const sf::IntRect& image = glyph.textureRect;
        quad.u1 = static_cast<float>(image.left) - GLYPH_PADDING;
        quad.v1 = static_cast<float>(image.top) - GLYPH_PADDING;
        quad.u2 = static_cast<float>(image.left + image.width) + GLYPH_PADDING;
        quad.v2 = static_cast<float>(image.top + image.height) + GLYPH_PADDING;
        left = std::min(left, quad.left);
        top = std::min(top, quad.top);
        right = std::max(right, quad.right);
        bottom = std::max(bottom, quad.bottom);
    }
    extent = {left, top, right - left, bottom - top};
}

void CellBatch::addRectangle(sf::FloatRect rect, sf::Color color) {
    const float right = rect.left + rect.width;
    const float bottom = rect.top + rect.height;
    // A rectangle shape's corners, in its order: around from the top left.
    const sf::Vertex topLeft({rect.left, rect.top}, color, WHITE_TEXEL);
    const sf::Vertex topRight({right, rect.top}, color, WHITE_TEXEL);
    const sf::Vertex bottomRight({right, bottom}, color, WHITE_TEXEL);
    const sf::Vertex bottomLeft({rect.left, bottom}, color, WHITE_TEXEL);
    vertices.insert(vertices.end(), {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft});
}

void CellBatch::addGlyph(float x, float y, char ch, sf::Color color) {
    const GlyphQuad& quad = glyphs[static_cast<unsigned char>(ch)];
    if (!quad.drawn) {
        return;
    }
    const float left = x + quad.left;
    const float top = y + quad.top;
    const float right = x + quad.right;
    const float bottom = y + quad.bottom;
    // Two triangles in a text's order: split along the top-right to
    // bottom-left diagonal.
    const sf::Vertex topLeft({left, top}, color, {quad.u1, quad.v1});
    const sf::Vertex topRight({right, top}, color, {quad.u2, quad.v1});
    const sf::Vertex bottomLeft({left, bottom}, color, {quad.u1, quad.v2});
    const sf::Vertex bottomRight({right, bottom}, color, {quad.u2, quad.v2});
    vertices.insert(vertices.end(), {topLeft, topRight, bottomLeft, bottomLeft, topRight, bottomRight});
}

void CellBatch::drawTo(sf::RenderTarget& target) {
    if (vertices.empty()) {
        return;
    }
    sf::RenderStates states;
    // Read at draw time: the page may have been re-created since prepare().
    states.texture = font != nullptr ? &font->getTexture(size) : nullptr;
    target.draw(vertices.data(), vertices.size(), sf::Triangles, states);
    vertices.clear();
}

} // namespace lx
