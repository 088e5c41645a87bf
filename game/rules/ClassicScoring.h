#pragma once

// The points a placement adds at a level: its base points scaled by one tenth
// more for every level above the first. Single precision on purpose: it gives
// the whole numbers of the point table (110, 330, ... 1900) exactly.
constexpr int classicPoints(int basePoints, int level) {
    const float factor = static_cast<float>(level - 1) * 0.1f + 1.0f;
    const float amount = factor * static_cast<float>(basePoints);
    return amount > 0.0f ? static_cast<int>(amount) : 0;
}
