/*
 * Turns a piece type into four strings of text and draws them one below the other, swapping in the
 * palette's characters on the way.
 */
#include "play/PanelDrawing.h"

#include "play/Tile.h"
#include "rules/PieceRules.h"

#include <lumivex/display/DisplayManager.h>

#include <array>

namespace {

// A preview row shows each cell as "[]"; a palette may give the piece its own
// pair of characters.
void showGlyphs(std::string& row, std::string_view glyphs) {
    // The search goes on behind the pair just written. A palette may use "[]" itself, and
    // searching from the same place would then find it for ever.
    for (std::size_t at = row.find("[]"); at != std::string::npos; at = row.find("[]", at + 2)) {
        row.replace(at, 2, glyphs);
    }
}

} // namespace

void drawText(lx::Vector where, const std::string& text, lx::Alignment alignment, lx::Color color) {
    lx::DisplayManager::getInstance().drawString(where, text, alignment, color);
}

void drawPreview(int pieceType, float column, float topRow, lx::Alignment alignment) {
    std::array<std::string, PREVIEW_ROWS> rows;
    previewRows(pieceType, rows[0], rows[1], rows[2], rows[3]);
    const std::string_view glyphs = tileGlyphs(pieceType);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // An empty pair means the palette keeps the brackets.
        if (glyphs.size() == 2) {
            showGlyphs(rows[i], glyphs);
        }
        drawText(lx::Vector(column, topRow + static_cast<float>(i)), rows[i], alignment,
                 tileColor(pieceType));
    }
}
