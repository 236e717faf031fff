/*
 * The counterpart of Vector2 with a third component, using the same per-component arithmetic on
 * values. Going from one type to the other takes the explicit constructor or xy(), so z does not
 * appear or vanish through an implicit conversion.
 */
#pragma once

#include <cmath>

#include "engine/math/Vector2.h"

namespace engine {

// A 3D vector of 32-bit floats. The game is 2D; z orders and parks objects.
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float xValue, float yValue, float zValue = 0.0f)
      : x(xValue), y(yValue), z(zValue) {}
  // Explicit because a Vector2 passed where a Vector3 is expected would otherwise set z to 0
  // unnoticed.
  constexpr explicit Vector3(Vector2 v, float zValue = 0.0f) : x(v.x), y(v.y), z(zValue) {}

  constexpr Vector2 xy() const { return {x, y}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr bool operator==(const Vector3&) const = default;

  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  // z counts too: (0, 0, 0) and (3, 4, 12) are 13 apart, although their xy parts are only 5 apart.
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
};

constexpr Vector3 operator*(float s, Vector3 v) {
  return v * s;
}

}  // namespace engine
