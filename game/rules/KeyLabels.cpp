#include "rules/KeyLabels.h"

#include <lumivex/input/KeyNames.h>

#include <array>
#include <cctype>

namespace {

// In the order of Action.
constexpr std::array<const char*, ACTION_COUNT> ACTION_LABELS{
    "Move left",  "Move right", "Soft drop", "Hard drop", "Rotate CW",
    "Rotate CCW", "Hold",       "Ghost",     "Pause",     "Mute",
};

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
    label[0] = upper(label[0]);
    for (char& c : label) {
        if (c == '_') {
            c = ' ';
        }
    }
    return label;
}

const char* actionLabel(Action action) { return ACTION_LABELS[static_cast<std::size_t>(action)]; }
