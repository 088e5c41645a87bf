#include "play/PieceLook.h"

#include "rules/TileTypes.h"

#include <array>

namespace {

struct PieceLook {
    lx::Color piece;
    lx::Color ghost;
    std::string_view glyphs;
};

// By piece type, I O J L T S Z.
constexpr std::array<PieceLook, PIECE_TYPES> CLASSIC_LOOKS{{
    {lx::CYAN, lx::FADED_CYAN, ""},
    {lx::YELLOW, lx::FADED_YELLOW, ""},
    {lx::BLUE, lx::FADED_BLUE, ""},
    {lx::ORANGE, lx::FADED_ORANGE, ""},
    {lx::PURPLE, lx::FADED_PURPLE, ""},
    {lx::GREEN, lx::FADED_GREEN, ""},
    {lx::RED, lx::FADED_RED, ""},
}};

// The classic hues where they already read well on black; J and T lighter,
// and the ghosts that would fade into the dark lighter still.
constexpr std::array<PieceLook, PIECE_TYPES> BRIGHT_LOOKS{{
    {lx::CYAN, lx::FADED_CYAN, ""},
    {lx::YELLOW, lx::FADED_YELLOW, ""},
    {lx::SKY_BLUE, lx::FADED_SKY_BLUE, ""},
    {lx::ORANGE, lx::FADED_ORANGE, ""},
    {lx::VIOLET, lx::FADED_VIOLET, ""},
    {lx::GREEN, lx::FADED_GREEN, ""},
    {lx::RED, lx::FADED_ROSE, ""},
}};

// The bright colours, and a pair of characters for each piece; S and Z lean
// the ways their shapes do.
constexpr std::array<PieceLook, PIECE_TYPES> SHAPES_LOOKS{{
    {lx::CYAN, lx::FADED_CYAN, "=="},
    {lx::YELLOW, lx::FADED_YELLOW, "[]"},
    {lx::SKY_BLUE, lx::FADED_SKY_BLUE, "()"},
    {lx::ORANGE, lx::FADED_ORANGE, "{}"},
    {lx::VIOLET, lx::FADED_VIOLET, "<>"},
    {lx::GREEN, lx::FADED_GREEN, "//"},
    {lx::RED, lx::FADED_ROSE, "\\\\"},
}};

const std::array<PieceLook, PIECE_TYPES>& looksOf(Palette palette) {
    switch (palette) {
        case Palette::BRIGHT: return BRIGHT_LOOKS;
        case Palette::SHAPES: return SHAPES_LOOKS;
        case Palette::CLASSIC: break;
    }
    return CLASSIC_LOOKS;
}

// The look of a piece or ghost type, or null for any other type.
const PieceLook* lookOf(Palette palette, int tileType) {
    const int piece = isGhostType(tileType) ? tileType - GHOST_OFFSET : tileType;
    if (piece < I_PIECE || piece > PIECE_TYPES) {
        return nullptr;
    }
    return &looksOf(palette)[static_cast<std::size_t>(piece - I_PIECE)];
}

} // namespace

lx::Color paletteColor(Palette palette, int tileType) {
    if (const PieceLook* look = lookOf(palette, tileType)) {
        return isGhostType(tileType) ? look->ghost : look->piece;
    }
    switch (tileType) {
        case UPPER_WALL_TILE: return lx::BLACK;
        case WALL_TILE: return lx::WHITE;
        default: return lx::COLOR_NONE;
    }
}

std::string_view paletteGlyphs(Palette palette, int tileType) {
    const PieceLook* look = lookOf(palette, tileType);
    return look != nullptr ? look->glyphs : std::string_view();
}

std::string_view glyphsOfColor(Palette palette, lx::Color color) {
    for (const PieceLook& look : looksOf(palette)) {
        if (look.piece == color || look.ghost == color) {
            return look.glyphs;
        }
    }
    return {};
}
