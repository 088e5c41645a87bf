/*
 * Builds a complete PNG in memory, using std::string as a byte buffer. pngBytes() puts a filter
 * byte before each pixel row, zlibStored() wraps the rows without compressing them, and
 * appendChunk() frames each part with its length and checksum. Two checksums are involved:
 * Adler-32 over the raw rows inside the zlib stream, and CRC-32 over each chunk.
 */
#include "PngFile.h"

#include <algorithm>
#include <array>

namespace icongen {
namespace {

// Sends the highest byte first, as PNG and the zlib checksum need: 258 becomes 0, 0, 1, 2.
void appendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFFu);
    }
}

void appendChunk(std::string& out, const char* type, const std::string& data) {
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so those two are joined first.
    std::string typed(type);
    typed += data;
    out += typed;
    appendBigEndian(out, crc32(typed));
}

// A zlib stream of stored blocks, each at most 65535 bytes long.
std::string zlibStored(const std::string& raw) {
    constexpr std::size_t MAX_BLOCK = 65535;
    std::string out("\x78\x01", 2);
    std::size_t offset = 0;
    // The body runs at least once, so empty input still gets the final block that the stream
    // needs. 70000 bytes make a block of 65535 and a last one of 4465.
    do {
        const std::size_t length = std::min(MAX_BLOCK, raw.size() - offset);
        const bool last = offset + length == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        // Unlike the checksums, the block length goes low byte first, followed by its complement.
        out += static_cast<char>(length & 0xFFu);
        out += static_cast<char>((length >> 8) & 0xFFu);
        out += static_cast<char>(~length & 0xFFu);
        out += static_cast<char>((~length >> 8) & 0xFFu);
        out.append(raw, offset, length);
        offset += length;
    } while (offset < raw.size());
    appendBigEndian(out, adler32(raw));
    return out;
}

} // namespace

std::uint32_t crc32(const std::string& bytes) {
    // Built on the first call and shared by later ones.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc = table[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(const std::string& bytes) {
    constexpr std::uint32_t MOD = 65521;
    std::uint32_t a = 1, b = 0;
    for (const char byte : bytes) {
        // Without the cast, a byte above 127 would be negative where char is signed and would
        // spoil the sum. Reducing at each step keeps both sums far from overflow.
        a = (a + static_cast<std::uint8_t>(byte)) % MOD;
        b = (b + a) % MOD;
    }
    return (b << 16) | a;
}

// The caller must supply at least width * height * 4 bytes, as the rows are read straight from the
// vector.
std::string pngBytes(const std::vector<std::uint8_t>& rgba, int width, int height) {
    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    header += static_cast<char>(8); // bits per channel
    header += static_cast<char>(6); // RGBA
    header += std::string(3, '\0'); // deflate, adaptive filters, no interlace

    // Every row starts with filter type 0: the bytes as they are.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::string raw;
    // One extra byte per row for the filter type: a 16 x 16 image takes (64 + 1) * 16 = 1040
    // bytes.
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row) {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(rgba.data() + row * rowBytes), rowBytes);
    }

    std::string png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", zlibStored(raw));
    appendChunk(png, "IEND", std::string());
    return png;
}

} // namespace icongen
