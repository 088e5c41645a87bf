#pragma once

#include <array>
#include <cstdint>

// The game's random numbers: an additive feedback generator, r[i] =
// r[i-31] + r[i-3], seeded by a multiplicative congruential sequence. It
// gives, seed for seed, the numbers the C library's srand/rand give on the
// system the game was first written on, so that every seed and every replay
// recorded there plays the same; being the program's own, it gives them
// whatever C library the program runs on.
class AdditiveRandom {
public:
    // The largest number next() gives.
    static constexpr int MAX = 2147483647;

    // Seed 0 plays as seed 1.
    explicit AdditiveRandom(std::uint32_t seed);

    // The next number, from 0 to MAX.
    int next();

private:
    // Enough words to reach back 34 steps: the 31 of the feedback and the
    // three the seeding repeats.
    static constexpr std::size_t RING = 34;

    std::uint32_t step();

    std::array<std::uint32_t, RING> ring{};
    std::size_t position = 0;
};
