#include "play/PanelDrawing.h"

#include "play/Tile.h"
#include "rules/PieceRules.h"

#include <lumivex/display/DisplayManager.h>

#include <array>

void drawText(lx::Vector where, const std::string& text, lx::Alignment alignment, lx::Color color) {
    lx::DisplayManager::getInstance().drawString(where, text, alignment, color);
}

void drawPreview(int pieceType, float column, float topRow, lx::Alignment alignment) {
    std::array<std::string, PREVIEW_ROWS> rows;
    previewRows(pieceType, rows[0], rows[1], rows[2], rows[3]);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        drawText(lx::Vector(column, topRow + static_cast<float>(i)), rows[i], alignment,
                 tileColor(pieceType));
    }
}
