/*
 * A small value type whose arithmetic works per component; only the compound operators change the
 * vector they are called on. What needs a square root is left out of constexpr. Divisors are the
 * caller's concern, except in Normalized.
 */
#pragma once

#include <cmath>

namespace engine {

// A 2D vector of 32-bit floats: positions on screen, velocities, sizes.
struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  // Compares exactly, without tolerance, so PhysicsWorld notices even a tiny move made by code.
  constexpr bool operator==(const Vector2&) const = default;

  float Magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  Vector2 Normalized() const {
    const float m = Magnitude();
    // (3, 4) has length 5 and gives (0.6, 0.8). A length of 1e-12 or less, or NaN, gives the zero
    // vector.
    return m > 1e-12f ? Vector2{x / m, y / m} : Vector2{};
  }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
};

constexpr Vector2 operator*(float s, Vector2 v) {
  return v * s;
}

}  // namespace engine
