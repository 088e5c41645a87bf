/*
 * Translates between key names and engine keys in both directions. Letters, digits and function
 * keys are computed from their place in the engine's enumeration, and the rest come from one table
 * that both directions search from the top. A key with two names is therefore read under either
 * but written with the one listed first.
 */
#include "KeyNames.h"

#include <array>

namespace {

struct NamedKey {
    const char* name;
    lx::Key key;
};

// The short names first: they are the ones written back in messages.
constexpr std::array<NamedKey, 37> NAMED_KEYS{{
    {"left", lx::LEFT_ARROW},
    {"right", lx::RIGHT_ARROW},
    {"up", lx::UP_ARROW},
    {"down", lx::DOWN_ARROW},
    {"space", lx::SPACE},
    {"enter", lx::ENTER},
    {"escape", lx::ESCAPE},
    {"tab", lx::TAB},
    {"backspace", lx::BACKSPACE},
    {"lshift", lx::LEFT_SHIFT},
    {"rshift", lx::RIGHT_SHIFT},
    {"lctrl", lx::LEFT_CONTROL},
    {"rctrl", lx::RIGHT_CONTROL},
    {"lalt", lx::LEFT_ALT},
    {"ralt", lx::RIGHT_ALT},
    {"pause", lx::PAUSE},
    {"hyphen", lx::HYPHEN},
    {"equal", lx::EQUAL},
    {"grave", lx::GRAVE},
    {"period", lx::PERIOD},
    {"comma", lx::COMMA},
    {"slash", lx::SLASH},
    {"left_bracket", lx::LEFT_BRACKET},
    {"right_bracket", lx::RIGHT_BRACKET},
    {"semicolon", lx::SEMICOLON},
    {"apostrophe", lx::APOSTROPHE},
    {"backslash", lx::BACKSLASH},
    // The engine's own names of the keys above that have a short one.
    {"left_arrow", lx::LEFT_ARROW},
    {"right_arrow", lx::RIGHT_ARROW},
    {"up_arrow", lx::UP_ARROW},
    {"down_arrow", lx::DOWN_ARROW},
    {"left_shift", lx::LEFT_SHIFT},
    {"right_shift", lx::RIGHT_SHIFT},
    {"left_control", lx::LEFT_CONTROL},
    {"right_control", lx::RIGHT_CONTROL},
    {"left_alt", lx::LEFT_ALT},
    {"right_alt", lx::RIGHT_ALT},
}};

// Relies on the engine numbering a-z, 0-9 and F1-F12 consecutively: 'c' is lx::A + 2. Upper-case
// letters do not match.
std::optional<lx::Key> numberedKey(std::string_view name) {
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        return static_cast<lx::Key>(lx::A + (name[0] - 'a'));
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        return static_cast<lx::Key>(lx::NUM0 + (name[0] - '0'));
    }
    // A lone "f" has already been taken as the letter. At most two digits follow here, so the
    // number cannot overflow.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        int number = 0;
        for (const char digit : name.substr(1)) {
            if (digit < '0' || digit > '9') {
                return std::nullopt;
            }
            number = number * 10 + (digit - '0');
        }
        // "f12" gives 12 and so lx::F1 + 11. "f0" and "f13" are out of range, and the leading-zero
        // test refuses "f01", which would otherwise pass as F1.
        if (number >= 1 && number <= 12 && name[1] != '0') {
            return static_cast<lx::Key>(lx::F1 + number - 1);
        }
    }
    return std::nullopt;
}

} // namespace

// The match is exact, so "Left" or an empty name gives no key.
std::optional<lx::Key> keyNamed(std::string_view name) {
    if (const std::optional<lx::Key> key = numberedKey(name)) {
        return key;
    }
    for (const NamedKey& named : NAMED_KEYS) {
        if (name == named.name) {
            return named.key;
        }
    }
    return std::nullopt;
}

std::string nameOfKey(lx::Key key) {
    if (key >= lx::A && key <= lx::Z) {
        return std::string(1, static_cast<char>('a' + (key - lx::A)));
    }
    if (key >= lx::NUM0 && key <= lx::NUM9) {
        return std::string(1, static_cast<char>('0' + (key - lx::NUM0)));
    }
    if (key >= lx::F1 && key <= lx::F12) {
        std::string name(1, 'f');
        name.append(std::to_string(key - lx::F1 + 1));
        return name;
    }
    // The order of the table matters here: LEFT_SHIFT stops at "lshift" and never reaches
    // "left_shift". A key in neither the ranges nor the table gives an empty string.
    for (const NamedKey& named : NAMED_KEYS) {
        if (named.key == key) {
            return named.name;
        }
    }
    return {};
}
