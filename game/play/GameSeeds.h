#pragma once

#include <cstdint>

// The seeds a run's games take, one each: the first is the one given, each
// next one follows from the last, so that a run seeded once plays every game
// differently and the same way every time.
class GameSeeds {
public:
    explicit GameSeeds(std::uint32_t firstSeed = 1) : next(firstSeed) {}

    // The seed for the game about to start.
    std::uint32_t take();

private:
    std::uint32_t next;
};
