#pragma once

#include <lumivex/display/Alignment.h>
#include <lumivex/display/Color.h>
#include <lumivex/world/Vector.h>

#include <string>

// Draws a piece's four preview rows, one under the other from `topRow`,
// each centred on `column` (or aligned as asked) in the piece's colour.
void drawPreview(int pieceType, float column, float topRow, lx::Alignment alignment);

// Draws `text` at `where`; a short name for the panels' many strings.
void drawText(lx::Vector where, const std::string& text, lx::Alignment alignment, lx::Color color);
