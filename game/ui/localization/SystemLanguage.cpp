/*
 * Translates the device's language setting into an English language name or into one of the game's
 * language codes. Both public methods first ask ChineseOf, which splits the setting into subtags
 * and weighs script and region. Name then looks other languages up by their primary subtag, while
 * ToLanguageCode answers EN for them.
 */
#include "game/ui/localization/SystemLanguage.h"

#include <array>
#include <utility>

namespace game {
namespace {

// Plain is Chinese whose script is not settled by the tags: Name still reports "Chinese" for it,
// but ToLanguageCode gives EN.
enum class Chinese { NotChinese, Simplified, Traditional, Plain };

// Lowers ASCII letters only, so the result does not depend on the process locale.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

// "zh", "zh-Hant", "zh_Hans_CN", "ZH-tw": the primary language, a four-letter script and a region
// from the language text, the region also from the country.
struct Subtags {
  std::string primary;
  std::string script;
  std::string region;
};

// Sorts the parts after the first by length, and the first part of each kind wins: "zh_Hans_CN"
// gives "zh", "hans" and "cn". Parts of other lengths are ignored.
Subtags Split(const engine::DeviceLanguage& language) {
  Subtags tags;
  std::string_view rest = language.language;
  bool first = true;
  while (!rest.empty()) {
    const std::size_t cut = rest.find_first_of("-_");
    const std::string part = Lower(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    if (first) {
      tags.primary = part;
      first = false;
    } else if (part.size() == 4 && tags.script.empty()) {
      tags.script = part;
    } else if ((part.size() == 2 || part.size() == 3) && tags.region.empty()) {
      tags.region = part;
    }
  }
  // The separate country only fills a gap; a region inside the language text takes precedence.
  if (tags.region.empty()) {
    tags.region = Lower(language.country);
  }
  return tags;
}

Chinese ChineseOf(const engine::DeviceLanguage& language) {
  const Subtags tags = Split(language);
  if (tags.primary != "zh") {
    return Chinese::NotChinese;
  }
  // An explicit script outranks the region, so "zh-Hant-CN" is Traditional.
  if (tags.script == "hans") {
    return Chinese::Simplified;
  }
  if (tags.script == "hant") {
    return Chinese::Traditional;
  }
  // Some other script was named, so the region must not decide.
  if (!tags.script.empty()) {
    return Chinese::Plain;
  }
  if (tags.region == "cn" || tags.region == "sg" || tags.region == "my") {
    return Chinese::Simplified;
  }
  if (tags.region == "tw" || tags.region == "hk" || tags.region == "mo") {
    return Chinese::Traditional;
  }
  return Chinese::Plain;
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 20> NAMES = {{
    {"ar", "Arabic"},  {"cs", "Czech"},      {"da", "Danish"},  {"de", "German"},
    {"el", "Greek"},   {"en", "English"},    {"es", "Spanish"}, {"fi", "Finnish"},
    {"fr", "French"},  {"id", "Indonesian"}, {"it", "Italian"}, {"ja", "Japanese"},
    {"ko", "Korean"},  {"nl", "Dutch"},      {"pl", "Polish"},  {"pt", "Portuguese"},
    {"ru", "Russian"}, {"sv", "Swedish"},    {"th", "Thai"},    {"vi", "Vietnamese"},
}};

}  // namespace

std::string SystemLanguage::Name(const engine::DeviceLanguage& language) {
  switch (ChineseOf(language)) {
    case Chinese::Traditional:
      return "ChineseTraditional";
    case Chinese::Simplified:
    case Chinese::Plain:
      return "Chinese";
    case Chinese::NotChinese:
      break;
  }
  // Region and script play no part here: "pt-BR" is found as "pt" and gives "Portuguese".
  const std::string primary = Split(language).primary;
  for (const auto& [tag, name] : NAMES) {
    if (tag == primary) {
      return std::string(name);
    }
  }
  return "Unknown";
}

LanguageCode SystemLanguage::ToLanguageCode(const engine::DeviceLanguage& language) {
  switch (ChineseOf(language)) {
    case Chinese::Simplified:
      return LanguageCode::ZH_CN;
    case Chinese::Traditional:
      return LanguageCode::ZH_TW;
    case Chinese::Plain:
    case Chinese::NotChinese:
      break;
  }
  return LanguageCode::EN;
}

}  // namespace game
