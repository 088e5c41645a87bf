#pragma once

#include <string>

namespace lx::detail {

inline constexpr unsigned int MAX_AUDIO_CHANNELS = 8;

// What is wrong with a sound or music file before the audio library reads
// it: "" when nothing is. The library trusts a WAV file's declared sizes
// (a data chunk that claims 4 GB is allocated as such), so a RIFF file must
// keep every chunk within the file, have a format chunk with 1 to 8
// channels, a sample rate and a sample size it can read, and a data chunk.
// Files of other kinds are left to the library.
std::string audioFileProblem(const std::string& path);

} // namespace lx::detail

namespace lx::detail {

// True when the file may be handed to the audio library: a readable regular
// file whose declared sizes hold. A file that lies gets a line saying how,
// under `origin`; a missing or unreadable one only the caller's usual line.
bool acceptable(const std::string& path, const char* origin);

} // namespace lx::detail
