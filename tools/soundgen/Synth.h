#pragma once

#include "Score.h"

#include <cstdint>
#include <vector>

namespace soundgen {

// Renders the whole piece to 16-bit mono samples at the score's rate,
// scaled so that the loudest sample is `peak` of full scale. The result has
// exactly sampleAtTick(score, score.lengthTicks) samples; every note fades
// to silence inside its own length, so a looping piece starts and ends at
// rest and repeats without a click.
std::vector<std::int16_t> render(const Score& score);

} // namespace soundgen
