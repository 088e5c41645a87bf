#pragma once

#include "rules/Palette.h"

#include <lumivex/display/Color.h>

#include <string_view>

// The colour a tile type is drawn in under a palette: the pieces (1 to 7),
// their ghosts (8 to 14) and the well's border; COLOR_NONE for anything else.
lx::Color paletteColor(Palette palette, int tileType);

// The two characters a tile type shows under a palette, or "" for the tile
// sprite's own characters.
std::string_view paletteGlyphs(Palette palette, int tileType);

// The characters of the piece or ghost drawn in `color` under a palette ("" when
// none is, or when the palette keeps the sprite's own).
std::string_view glyphsOfColor(Palette palette, lx::Color color);
