#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace soundgen {

// The command line of tumbra-soundgen: `tumbra-soundgen NOTES_FILE WAV_FILE`.
// Returns the exit status: 0 written, 1 the note file is wrong or a file
// cannot be read or written (with one line on `err` naming file and line),
// 2 wrong arguments. Nothing is written unless the whole piece rendered.
int runSoundgen(const std::vector<std::string>& args, std::ostream& err);

} // namespace soundgen
