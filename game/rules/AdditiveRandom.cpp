#include "rules/AdditiveRandom.h"

namespace {

constexpr std::int64_t MODULUS = 2147483647;
constexpr std::size_t LAG = 31;
constexpr std::size_t SHORT_LAG = 3;
// The first values after seeding still show the seed's pattern.
constexpr int DISCARDED = 310;

// 16807 * word mod (2^31 - 1), by Schrage's method, on a signed word as the
// seeding has always computed it (a seed from 2^31 up starts negative).
std::int32_t congruentStep(std::int32_t word) {
    const std::int64_t high = word / 127773;
    const std::int64_t low = word % 127773;
    std::int64_t next = 16807 * low - 2836 * high;
    if (next < 0) {
        next += MODULUS;
    }
    return static_cast<std::int32_t>(next);
}

} // namespace

AdditiveRandom::AdditiveRandom(std::uint32_t seed) {
    auto word = static_cast<std::int32_t>(seed == 0 ? 1 : seed);
    ring[0] = static_cast<std::uint32_t>(word);
    for (std::size_t i = 1; i < LAG; ++i) {
        word = congruentStep(word);
        ring[i] = static_cast<std::uint32_t>(word);
    }
    for (std::size_t i = LAG; i < RING; ++i) {
        ring[i] = ring[i - LAG];
    }
    position = 0;
    for (int i = 0; i < DISCARDED; ++i) {
        step();
    }
}

std::uint32_t AdditiveRandom::step() {
    // The slot about to be overwritten holds r[i-34]; r[i-31] and r[i-3]
    // sit 3 and 31 slots after it.
    const std::uint32_t value =
        ring[(position + RING - LAG) % RING] + ring[(position + RING - SHORT_LAG) % RING];
    ring[position] = value;
    position = (position + 1) % RING;
    return value;
}

int AdditiveRandom::next() { return static_cast<int>(step() >> 1); }
