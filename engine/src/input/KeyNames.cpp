#include <lumivex/input/KeyNames.h>

#include <array>

namespace lx {

namespace {

// In the order of the key table: the entry at index k names key k. The
// arrows, the modifiers and the digits take the short names players write;
// the other keys their engine names in lower case.
constexpr std::array<std::string_view, KEY_COUNT> NAMES = {
    "space",
    "enter",
    "escape",
    "tab",
    "left",
    "right",
    "up",
    "down",
    "pause",
    "hyphen",
    "equal",
    "grave",
    "period",
    "comma",
    "slash",
    "lctrl",
    "rctrl",
    "lshift",
    "rshift",
    "lalt",
    "ralt",
    "backspace",
    "f1",
    "f2",
    "f3",
    "f4",
    "f5",
    "f6",
    "f7",
    "f8",
    "f9",
    "f10",
    "f11",
    "f12",
    "a",
    "b",
    "c",
    "d",
    "e",
    "f",
    "g",
    "h",
    "i",
    "j",
    "k",
    "l",
    "m",
    "n",
    "o",
    "p",
    "q",
    "r",
    "s",
    "t",
    "u",
    "v",
    "w",
    "x",
    "y",
    "z",
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "left_bracket",
    "right_bracket",
    "semicolon",
    "apostrophe",
    "backslash",
    "kp0",
    "kp1",
    "kp2",
    "kp3",
    "kp4",
    "kp5",
    "kp6",
    "kp7",
    "kp8",
    "kp9",
};

// A key added to the table without a name here would be left empty.
constexpr bool everyKeyNamed() {
    for (const std::string_view name : NAMES) {
        if (name.empty()) {
            return false;
        }
    }
    return true;
}
static_assert(everyKeyNamed());

// The engine's own names of the keys that have short names, also understood
// when read: a player who knows the engine's key table may write either.
struct Alias {
    std::string_view name;
    Key key;
};
constexpr std::array<Alias, 10> ENGINE_NAMES = {{
    {"left_arrow", LEFT_ARROW},
    {"right_arrow", RIGHT_ARROW},
    {"up_arrow", UP_ARROW},
    {"down_arrow", DOWN_ARROW},
    {"left_control", LEFT_CONTROL},
    {"right_control", RIGHT_CONTROL},
    {"left_shift", LEFT_SHIFT},
    {"right_shift", RIGHT_SHIFT},
    {"left_alt", LEFT_ALT},
    {"right_alt", RIGHT_ALT},
}};

} // namespace

std::string_view keyName(Key key) {
    if (key < 0 || key >= KEY_COUNT) {
        return {};
    }
    return NAMES[static_cast<std::size_t>(key)];
}

Key keyFromName(std::string_view name) {
    // Eighty-five short names: a walk is quick enough for a settings file
    // or a replay, and needs no table kept in step with this one.
    for (std::size_t index = 0; index < NAMES.size(); ++index) {
        if (NAMES[index] == name) {
            return static_cast<Key>(index);
        }
    }
    for (const Alias& alias : ENGINE_NAMES) {
        if (alias.name == name) {
            return alias.key;
        }
    }
    return NO_KEY;
}

} // namespace lx
