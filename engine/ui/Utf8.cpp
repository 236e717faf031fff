/*
 * Walks UTF-8 by lead and continuation bytes; Next is the decoder, and PrefixBytes steps through
 * it.
 */
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// Continuation bytes have the bit form 10xxxxxx.
bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::size_t Utf8::Length(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) {
    n += IsContinuation(c) ? 0 : 1;
  }
  return n;
}

std::size_t Utf8::PrefixBytes(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < count && i < text.size(); ++k) {
    Next(text, i);
  }
  return i;
}

bool Utf8::PopBack(std::string& text) {
  if (text.empty()) {
    return false;
  }
  std::size_t i = text.size() - 1;
  // Back over continuation bytes to the lead byte, so a whole character goes.
  while (i > 0 && IsContinuation(text[i])) {
    --i;
  }
  text.erase(i);
  return true;
}

// Needs i < text.size(), and moves i by at least one byte, so loops over it end. E4 BD A0 gives 4,
// then 0x13D, then 0x4F60.
char32_t Utf8::Next(std::string_view text, std::size_t& i) {
  const auto c = static_cast<unsigned char>(text[i]);
  std::size_t length = 1;
  char32_t code = c;
  if (c >= 0xF0) {
    length = 4;
    code = c & 0x07;
  } else if (c >= 0xE0) {
    length = 3;
    code = c & 0x0F;
  } else if (c >= 0xC0) {
    length = 2;
    code = c & 0x1F;
  } else if (c >= 0x80) {
    ++i;
    return U'\uFFFD';
  }
  if (i + length > text.size()) {
    i = text.size();
    return U'\uFFFD';
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (!IsContinuation(text[i + k])) {
      // Stops at the offending byte, which may itself start a character and is read by the next
      // call.
      i += k;
      return U'\uFFFD';
    }
    code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  }
  i += length;
  return code;
}

bool Utf8::IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

}  // namespace engine
