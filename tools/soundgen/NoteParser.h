#pragma once

#include "Score.h"

#include <string>
#include <string_view>

namespace soundgen {

// Reads a note file (see sounds/README.md for the format). On success fills
// `score` and returns true; otherwise returns false with `error` set to
// "<fileName>:<line>: <what is wrong>".
bool parseNotes(std::string_view text, const std::string& fileName, Score& score, std::string& error);

} // namespace soundgen
