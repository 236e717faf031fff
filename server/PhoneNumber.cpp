/*
 * Splits a phone login at its first dash, to check it or to star out at least half of its number.
 */
#include "server/PhoneNumber.h"

#include <algorithm>

namespace server {
namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool PhoneNumber::IsValid(std::string_view phone) {
  const std::size_t dash = phone.find('-');
  // A second dash lands in the right-hand part, where AllDigits refuses it, so finding the first
  // is enough.
  return phone.size() <= MAX_LENGTH && dash != std::string_view::npos &&
         AllDigits(phone.substr(0, dash)) && AllDigits(phone.substr(dash + 1));
}

std::string PhoneNumber::Masked(std::string_view phone) {
  const std::size_t dash = phone.find('-');
  const std::size_t start = dash == std::string_view::npos ? 0 : dash + 1;
  const std::size_t digits = phone.size() - start;
  // "65-1234" has 4 digits and shows 2 of them: "65-**34".
  const std::size_t shown = std::min<std::size_t>(3, digits / 2);
  std::string masked(phone);
  std::fill(masked.begin() + static_cast<std::ptrdiff_t>(start),
            masked.end() - static_cast<std::ptrdiff_t>(shown), '*');
  return masked;
}

}  // namespace server
