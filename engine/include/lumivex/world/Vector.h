#pragma once

namespace lx {

// A position or direction in character cells; x grows to the right and y
// downwards, as on the screen.
struct Vector {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector() = default;
    constexpr Vector(float xValue, float yValue) : x(xValue), y(yValue) {}

    float getX() const { return x; }
    float getY() const { return y; }
    void setX(float value) { x = value; }
    void setY(float value) { y = value; }
    float getMagnitude() const;

    friend constexpr Vector operator+(Vector a, Vector b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector operator*(Vector v, float factor) { return {v.x * factor, v.y * factor}; }
    friend constexpr bool operator==(Vector a, Vector b) = default;
};

} // namespace lx
