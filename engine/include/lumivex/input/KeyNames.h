#pragma once

#include <lumivex/input/Key.h>

#include <string_view>

namespace lx {

// The name of a key as players and files write it: lower case, one word
// ("a", "0", "left", "space", "lshift", "f11", "left_bracket"). Empty for
// NO_KEY and for any value outside the key table. The text lives for the
// whole program.
std::string_view keyName(Key key);

// The key a name stands for, NO_KEY for an unknown name. Names match
// exactly: "Left" or " left" are unknown. The engine's own names of the
// arrows and modifiers ("left_arrow", "left_control") are read as well.
Key keyFromName(std::string_view name);

} // namespace lx
