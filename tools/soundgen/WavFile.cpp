/*
 * Lays the samples out in memory as a complete mono 16-bit WAV image, then puts it on disk under a
 * temporary name and renames it into place. A failed write or rename therefore leaves whatever
 * stood at the target path as it was.
 */
#include "WavFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace soundgen {
namespace {

// Lowest byte first, whatever the machine's own order: 44100 is 0xAC44, so four bytes go out as 44
// AC 00 00.
void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

} // namespace

std::string wavBytes(const std::vector<std::int16_t>& samples, int sampleRate) {
    constexpr std::uint32_t CHANNELS = 1;
    constexpr std::uint32_t BYTES_PER_SAMPLE = 2;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * BYTES_PER_SAMPLE);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts only what follows this field: the 44-byte header less its first 8 bytes, plus the
    // samples.
    putLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLittleEndian(out, 16, 4); // fmt chunk size
    putLittleEndian(out, 1, 2);  // PCM
    putLittleEndian(out, CHANNELS, 2);
    putLittleEndian(out, rate, 4);
    putLittleEndian(out, rate * CHANNELS * BYTES_PER_SAMPLE, 4); // bytes per second
    putLittleEndian(out, CHANNELS * BYTES_PER_SAMPLE, 2);        // bytes per frame
    putLittleEndian(out, 16, 2);                                 // bits per sample
    out += "data";
    putLittleEndian(out, dataBytes, 4);
    for (const std::int16_t sample : samples) {
        putLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    }
    return out;
}

bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate,
              std::string& error) {
    const std::string temporary = path + ".part";
    {
        // The enclosing block closes the stream before the rename, which some systems refuse on an
        // open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const std::string bytes = wavBytes(samples, sampleRate);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A failed open or write also shows up here, since the stream stays in its failed state.
        if (!out.flush()) {
            error = "cannot write " + temporary;
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code failure;
    std::filesystem::rename(temporary, path, failure);
    if (failure) {
        error = "cannot rename " + temporary + " to " + path + ": " + failure.message();
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace soundgen
