#pragma once

#include <optional>
#include <string_view>

// How the pieces look. CLASSIC keeps the original colours; BRIGHT lifts the
// two dark pieces and every ghost to read well on black; SHAPES adds a pair
// of characters of its own to each piece, so that pieces are told apart
// without colour.
enum class Palette { CLASSIC, BRIGHT, SHAPES };

// The palette a settings value names ("classic", "bright", "shapes").
constexpr std::optional<Palette> paletteNamed(std::string_view name) {
    if (name == "classic") {
        return Palette::CLASSIC;
    }
    if (name == "bright") {
        return Palette::BRIGHT;
    }
    if (name == "shapes") {
        return Palette::SHAPES;
    }
    return std::nullopt;
}
