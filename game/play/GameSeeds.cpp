#include "play/GameSeeds.h"

namespace {

// A step of a 32-bit mixing sequence: consecutive seeds share no pattern.
std::uint32_t followingSeed(std::uint32_t seed) {
    std::uint32_t mixed = seed + 0x9E3779B9u;
    mixed = (mixed ^ (mixed >> 16)) * 0x85EBCA6Bu;
    mixed = (mixed ^ (mixed >> 13)) * 0xC2B2AE35u;
    return mixed ^ (mixed >> 16);
}

} // namespace

std::uint32_t GameSeeds::take() {
    const std::uint32_t seed = next;
    next = followingSeed(seed);
    return seed;
}
