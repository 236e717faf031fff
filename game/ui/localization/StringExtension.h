#pragma once

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace game {

// Text operations the menus use on localized texts.
class StringExtension {
 public:
  // The current language's text for key (LocalizationService::GetTextByKey). Without a live
  // service: the texts of an empty table, "[EMPTY]" or "[ERROR KEY <key>]".
  static std::string Translate(std::string_view key);

  // Every backslash followed by 'n' (as the tables write a line break) replaced by a line feed;
  // the empty text stays empty.
  static std::string ParceNewLine(std::string_view text);

  // Fills the numbered placeholders "{0}", "{1}", ... of format with args, in one pass (inserted
  // texts are not searched again); "{{" and "}}" give one brace. A placeholder without an
  // argument, a stray brace or anything else between braces is kept as it is written, so a
  // broken table text still shows instead of failing.
  static std::string Format(std::string_view format, std::span<const std::string> args);
  // The same with texts or numbers: Format("{0} of {1}", name, 3).
  template <class... Args>
  static std::string Format(std::string_view format, const Args&... args) {
    const std::vector<std::string> texts{ToText(args)...};
    return Format(format, std::span<const std::string>(texts));
  }

 private:
  static std::string ToText(std::string_view text) { return std::string(text); }
  static std::string ToText(const char* text) { return text != nullptr ? text : ""; }
  static std::string ToText(const std::string& text) { return text; }
  template <class N>
  requires std::is_arithmetic_v<N>
  static std::string ToText(N number) { return std::to_string(number); }
};

}  // namespace game
