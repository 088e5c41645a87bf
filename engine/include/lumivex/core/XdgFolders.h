#pragma once

#include <string>

namespace lx {

// The desktop's base folders for a user's files, by the XDG rule: the
// variable's value when it is set, non-empty and an absolute path, else the
// folder under $HOME (when HOME is absolute). A relative value is invalid by
// that rule and counts as unset.
enum class XdgFolder {
    STATE,  // $XDG_STATE_HOME, else ~/.local/state: logs, history
    DATA,   // $XDG_DATA_HOME, else ~/.local/share: a player's saved files
    CONFIG, // $XDG_CONFIG_HOME, else ~/.config: settings
};

// The variable's name, "XDG_STATE_HOME" and so on.
const char* xdgVariable(XdgFolder kind);

// The base folder from the environment; "" when neither variable names an
// absolute folder. Nothing is made.
std::string xdgFolder(XdgFolder kind);

// The same from given values (null for unset), for a caller that holds them.
std::string xdgFolder(XdgFolder kind, const char* xdgValue, const char* home);

} // namespace lx
