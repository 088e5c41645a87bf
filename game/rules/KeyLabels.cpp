/*
 * Turns the input library's key names into screen text and looks up the fixed labels of the
 * actions. An empty name and a one-character name return early, so the later steps can count on at
 * least two characters.
 */
#include "rules/KeyLabels.h"

#include <lumivex/input/KeyNames.h>

#include <array>
#include <cctype>
#include <string_view>

namespace {

// In the order of Action.
constexpr std::array<const char*, ACTION_COUNT> ACTION_LABELS{
    "Move left",  "Move right", "Soft drop", "Hard drop", "Rotate CW",
    "Rotate CCW", "Hold",       "Ghost",     "Pause",     "Mute",
};

// std::toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

} // namespace

std::string keyLabel(lx::Key key) {
    std::string label(lx::keyName(key));
    if (label.empty()) {
        return "none";
    }
    if (label.size() == 1) {
        return std::string(1, upper(label[0]));
    }
    // The modifiers' names are short for their side: "lshift" is Left shift.
    for (const std::string_view modifier : {"shift", "ctrl", "alt"}) {
        // "lshift" has 5 + 1 characters and matches from index 1, so it becomes "left shift",
        // capitalised below.
        if (label.size() == modifier.size() + 1 && label.compare(1, std::string::npos, modifier) == 0) {
            label = std::string(label[0] == 'l' ? "left " : "right ").append(modifier);
            break;
        }
    }
    label[0] = upper(label[0]);
    for (char& c : label) {
        if (c == '_') {
            c = ' ';
        }
    }
    return label;
}

const char* actionLabel(Action action) { return ACTION_LABELS[static_cast<std::size_t>(action)]; }
