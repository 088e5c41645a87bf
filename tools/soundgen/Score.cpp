#include "Score.h"

namespace soundgen {

std::int64_t sampleAtTick(const Score& score, std::int64_t tick) {
    // A whole note lasts 4 quarters of 60 / tempo seconds.
    const std::int64_t numerator = tick * score.sampleRate * 240;
    const std::int64_t denominator = static_cast<std::int64_t>(score.tempo) * TICKS_PER_WHOLE;
    return (numerator + denominator / 2) / denominator;
}

} // namespace soundgen
