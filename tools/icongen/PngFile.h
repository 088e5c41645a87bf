#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace icongen {

// The bytes of an 8-bit RGBA PNG of width x height pixels. The image data is
// kept in stored (uncompressed) deflate blocks: an icon is small, and no
// compression library is needed.
std::string pngBytes(const std::vector<std::uint8_t>& rgba, int width, int height);

std::uint32_t crc32(const std::string& bytes);
std::uint32_t adler32(const std::string& bytes);

} // namespace icongen
