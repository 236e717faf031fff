#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Code-point steps over UTF-8 text for the text widgets (input is validated by Input already).
struct Utf8 {
  // Number of code points.
  static std::size_t Length(std::string_view text);
  // Byte length of the first count code points (all of text when it has fewer).
  static std::size_t PrefixBytes(std::string_view text, std::size_t count);
  // Removes the last code point; false when text is empty.
  static bool PopBack(std::string& text);
  // The code point that starts at byte i, and i moved past it. Bad bytes read as U+FFFD.
  static char32_t Next(std::string_view text, std::size_t& i);
  // Han ideographs, kana, CJK punctuation and full-width forms: lines may break around them.
  static bool IsCjk(char32_t c);
};

}  // namespace engine
