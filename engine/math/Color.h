/*
 * A plain RGBA value, opaque white by default, that stores its channels as given, without
 * clamping.
 */
#pragma once

#include <cstdint>

namespace engine {

// A colour with channels in 0..1.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr bool operator==(const Color&) const = default;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // 0xRRGGBB with full alpha.
  static constexpr Color FromHex(std::uint32_t rgb, float alpha = 1.0f) {
    // Each byte is shifted down, masked and divided by 255: 0xFF8000 gives r = 1, g = 128/255
    // (about 0.502), b = 0. Bits above the low 24 are ignored.
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            alpha};
  }
};

}  // namespace engine
