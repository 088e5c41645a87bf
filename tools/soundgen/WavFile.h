#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// The bytes of a 16-bit PCM mono WAV file.
std::string wavBytes(const std::vector<std::int16_t>& samples, int sampleRate);

// Writes the file whole or not at all: the bytes go to a temporary file
// beside it that is then renamed, so an interrupted build never leaves a
// truncated sound that looks up to date. False with `error` set on failure.
bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate,
              std::string& error);

} // namespace soundgen
