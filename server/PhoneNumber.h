#pragma once

#include <string>
#include <string_view>

namespace server {

// A phone login's number as the game sends it: the dial code, "-" and the number ("65-812…").
class PhoneNumber {
 public:
  static constexpr std::size_t MAX_LENGTH = 20;

  // Digits, exactly one "-" with digits on both sides, at most MAX_LENGTH characters.
  static bool IsValid(std::string_view phone);
  // The dial code and the last three digits, the rest as "*": "65-12345812" → "65-*****812".
  // Short numbers show fewer digits, never more than half of them.
  static std::string Masked(std::string_view phone);
};

}  // namespace server
