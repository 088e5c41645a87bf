#pragma once

#include <lumivex/world/Vector.h>

namespace lx {

// A bounding box; the corner is relative to its owner's position.
struct Box {
    Vector corner;
    float horizontal = 1.0f;
    float vertical = 1.0f;

    constexpr Box() = default;
    constexpr Box(Vector topLeft, float width, float height)
        : corner(topLeft), horizontal(width), vertical(height) {}

    Vector getCorner() const { return corner; }
    float getHorizontal() const { return horizontal; }
    float getVertical() const { return vertical; }
    void setCorner(Vector value) { corner = value; }
    void setHorizontal(float value) { horizontal = value; }
    void setVertical(float value) { vertical = value; }
};

} // namespace lx
