#pragma once

#include <lumivex/input/Key.h>

#include <optional>
#include <string>
#include <string_view>

// The names players write for keys in the settings file, lower case: a-z,
// 0-9, left, right, up, down, space, enter, escape, tab, backspace, lshift,
// rshift, lctrl, rctrl, lalt, ralt, f1-f12, and the engine's names of the
// other keys (hyphen, left_bracket, ...).
std::optional<lx::Key> keyNamed(std::string_view name);
// The name a key is written with; "" for NO_KEY.
std::string nameOfKey(lx::Key key);
