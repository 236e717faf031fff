#pragma once

#include <cstdint>

namespace engine {

// A pixel: 8 bits per channel, as images and screenshots store them.
struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
  constexpr bool operator==(const Color32&) const = default;
};

}  // namespace engine
