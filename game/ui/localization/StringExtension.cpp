/*
 * Looks up localized texts and expands the line breaks and numbered placeholders in them, working
 * on copies in a single left-to-right pass.
 */
#include "game/ui/localization/StringExtension.h"

#include <charconv>

#include "game/ui/localization/LocalizationService.h"

namespace game {

std::string StringExtension::Translate(std::string_view key) {
  if (LocalizationService* service = LocalizationService::Instance()) {
    return service->GetTextByKey(key);
  }
  return LocalizationService::MissingText(key);
}

std::string StringExtension::ParceNewLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string StringExtension::Format(std::string_view format, std::span<const std::string> args) {
  std::string out;
  out.reserve(format.size());
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    // Doubled braces are tested before placeholders, so "{{0}}" gives the text "{0}" and is not
    // filled.
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;
      i += 2;
      continue;
    }
    if (c == '{') {
      const std::size_t close = format.find('}', i + 1);
      if (close != std::string_view::npos && close > i + 1) {
        const std::string_view digits = format.substr(i + 1, close - i - 1);
        std::size_t index = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // The number must span everything between the braces and have an argument: "{1x}", "{-1}"
        // and an index too large for size_t all fail here.
        if (ec == std::errc() && end == digits.data() + digits.size() && index < args.size()) {
          out += args[index];
          i = close + 1;
          continue;
        }
      }
    }
    // Copies just this one character, so the scan resumes right after a rejected brace: in "{a{0}"
    // the inner "{0}" is still filled.
    out += c;
    ++i;
  }
  return out;
}

}  // namespace game
