/*
 * Checks the structure of a WAV file before the audio library gets it, and puts what is wrong into
 * words. audioFileProblem() compares the size in the RIFF header with the file's, then
 * chunkProblems() steps from chunk to chunk and formatProblem() judges the format chunk. An empty
 * string means that no problem was found. The other texts complete the "it ..." of the line
 * acceptable() logs, so each begins with a verb.
 */
#include "resources/AudioFileCheck.h"

#include "core/FileChecks.h"

#include <lumivex/core/LogManager.h>

#include <array>
#include <cstdint>
#include <fstream>

namespace lx::detail {
namespace {

// The "RIFF" tag, a four-byte size and a four-byte form type; the first chunk follows.
constexpr std::uint64_t RIFF_HEADER_SIZE = 12;
constexpr std::uint64_t CHUNK_HEADER_SIZE = 8;
constexpr std::uint32_t MIN_FORMAT_CHUNK_SIZE = 16;

// Each byte is widened before shifting, as a high byte of 0x80 or more moved up by 24 would not
// fit a signed int. The bytes 24 08 00 00 give 0x0824, which is 2084.
std::uint32_t littleEndian32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8U |
           static_cast<std::uint32_t>(bytes[2]) << 16U | static_cast<std::uint32_t>(bytes[3]) << 24U;
}

// Built by appending: GCC 12 misreads chains of temporaries at -O3.
std::string say(const char* before, std::uint64_t number, const char* after) {
    std::string text = before;
    text.append(std::to_string(number)).append(after);
    return text;
}

std::uint16_t littleEndian16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8U);
}

// True only when all the bytes arrived. A short read leaves the stream failed, so later reads
// return false too.
bool read(std::ifstream& file, std::uint64_t offset, unsigned char* into, std::size_t count) {
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count));
    return file.gcount() == static_cast<std::streamsize>(count);
}

// Needs 16 bytes: the last field read, the bits per sample, starts at 14 and ends there.
std::string formatProblem(const unsigned char* format) {
    const unsigned int channels = littleEndian16(format + 2);
    const std::uint32_t sampleRate = littleEndian32(format + 4);
    const unsigned int bitsPerSample = littleEndian16(format + 14);
    if (channels == 0 || channels > MAX_AUDIO_CHANNELS) {
        return say("declares ", channels, " channels");
    }
    if (sampleRate == 0) {
        return "declares a sample rate of 0";
    }
    // Leaves 8, 16, 24 and 32 bits.
    if (bitsPerSample == 0 || bitsPerSample > 32 || bitsPerSample % 8 != 0) {
        return say("declares samples of ", bitsPerSample, " bits");
    }
    return {};
}

// Walks the chunks inside the RIFF's declared size, which lies within the file.
std::string chunkProblems(std::ifstream& file, std::uint64_t riffEnd) {
    bool formatSeen = false;
    bool dataSeen = false;
    std::uint64_t offset = RIFF_HEADER_SIZE;
    // Fewer than 8 bytes left cannot hold a header and end the walk. A chunk at 12 with 5 bytes of
    // content has its body at 20 and the next header at 26, after one byte of padding.
    while (offset + CHUNK_HEADER_SIZE <= riffEnd) {
        std::array<unsigned char, CHUNK_HEADER_SIZE> header{};
        read(file, offset, header.data(), header.size());
        const std::string id(reinterpret_cast<const char*>(header.data()), 4);
        const std::uint64_t size = littleEndian32(header.data() + 4);
        const std::uint64_t body = offset + CHUNK_HEADER_SIZE;
        // Summed in 64 bits, so a declared size near 4 GB cannot wrap round and pass.
        if (body + size > riffEnd) {
            std::string text = "has a '";
            text.append(id).append(say("' chunk of ", size, " bytes that runs past the end of the file"));
            return text;
        }
        if (id == "fmt ") {
            std::array<unsigned char, MIN_FORMAT_CHUNK_SIZE> format{};
            // A longer format chunk is fine: only its first 16 bytes are read, and the walk skips
            // the rest by its declared size.
            if (size < MIN_FORMAT_CHUNK_SIZE || !read(file, body, format.data(), format.size())) {
                return "has a format chunk too short to read";
            }
            std::string problem = formatProblem(format.data());
            if (!problem.empty()) {
                return problem;
            }
            formatSeen = true;
        } else if (id == "data") {
            dataSeen = true;
        }
        // Chunks are padded to an even size.
        offset = body + size + (size % 2);
    }
    // Judged after the walk, so the chunks may come in either order.
    if (!formatSeen) {
        return "has no format chunk";
    }
    return dataSeen ? std::string() : "has no data chunk";
}

} // namespace

std::string audioFileProblem(const std::string& path) {
    // Opened at the end, so that tellg() gives the file's size.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file.is_open()) {
        return "cannot be opened";
    }
    const auto end = file.tellg();
    const std::uint64_t fileSize = end < 0 ? 0 : static_cast<std::uint64_t>(end);
    std::array<unsigned char, RIFF_HEADER_SIZE> riff{};
    if (fileSize < RIFF_HEADER_SIZE || !read(file, 0, riff.data(), riff.size()) ||
        std::string(reinterpret_cast<const char*>(riff.data()), 4) != "RIFF") {
        return {};
    }
    const std::uint64_t declared = littleEndian32(riff.data() + 4);
    // The declared size leaves out the tag and the size field itself, 8 bytes together: a file of
    // 1044 bytes declares 1036. Extra bytes after the declared end are accepted and not looked at.
    if (declared + CHUNK_HEADER_SIZE > fileSize) {
        std::string text = say("declares ", declared + CHUNK_HEADER_SIZE, " bytes");
        text.append(say(" but holds ", fileSize, ""));
        return text;
    }
    return chunkProblems(file, declared + CHUNK_HEADER_SIZE);
}

bool acceptable(const std::string& path, const char* origin) {
    if (!isReadableRegularFile(path)) {
        return false;
    }
    const std::string problem = audioFileProblem(path);
    if (!problem.empty()) {
        LogManager::getInstance().writeLog(2, "%s: Refusing file %s: it %s.", origin, path.c_str(),
                                           problem.c_str());
        return false;
    }
    return true;
}

} // namespace lx::detail
