// Writes the game's two sounds as 16-bit mono PCM WAV files into the folder
// given: bite.wav, a short rising chirp, and wither.wav, a slow falling one.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int SAMPLE_RATE = 22050;
constexpr double PI = 3.14159265358979323846;

// A sine sweep from one pitch to another with a quick attack and a linear
// fade, so that it starts and ends without a click.
std::vector<std::int16_t> sweep(double fromHz, double toHz, double seconds) {
    const auto count = static_cast<std::size_t>(seconds * SAMPLE_RATE);
    std::vector<std::int16_t> samples(count);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(count);
        phase += 2.0 * PI * (fromHz + (toHz - fromHz) * t) / SAMPLE_RATE;
        const double envelope = std::fmin(1.0, t * 40.0) * (1.0 - t);
        samples[i] = static_cast<std::int16_t>(std::lround(9000.0 * envelope * std::sin(phase)));
    }
    return samples;
}

void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    putLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLittleEndian(out, 16, 4);              // size of the format chunk
    putLittleEndian(out, 1, 2);               // PCM
    putLittleEndian(out, 1, 2);               // mono
    putLittleEndian(out, SAMPLE_RATE, 4);     // frames per second
    putLittleEndian(out, SAMPLE_RATE * 2, 4); // bytes per second
    putLittleEndian(out, 2, 2);               // bytes per frame
    putLittleEndian(out, 16, 2);              // bits per sample
    out += "data";
    putLittleEndian(out, dataBytes, 4);
    for (const std::int16_t sample : samples) {
        putLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file.flush());
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    if (!writeWav(folder + "/bite.wav", sweep(600.0, 1400.0, 0.09)) ||
        !writeWav(folder + "/wither.wav", sweep(500.0, 120.0, 0.6))) {
        std::fprintf(stderr, "%s: cannot write into %s\n", argv[0], folder.c_str());
        return 1;
    }
    return 0;
}
