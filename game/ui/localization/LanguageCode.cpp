/*
 * Maps language codes to their names and back, with both directions relying on the one spelling in
 * LanguageCodeName.
 */
#include "game/ui/localization/LanguageCode.h"

#include <array>

namespace game {
namespace {

// ParseLanguageCode tries just these codes, so an enumerator missing here would have a name that
// never parses.
constexpr std::array<LanguageCode, 3> ALL_CODES = {LanguageCode::EN, LanguageCode::ZH_CN,
                                                   LanguageCode::ZH_TW};

}  // namespace

std::string_view LanguageCodeName(LanguageCode code) {
  switch (code) {
    case LanguageCode::EN:
      return "EN";
    case LanguageCode::ZH_CN:
      return "ZH_CN";
    case LanguageCode::ZH_TW:
      return "ZH_TW";
  }
  return "EN";
}

std::optional<LanguageCode> ParseLanguageCode(std::string_view name) {
  for (const LanguageCode code : ALL_CODES) {
    if (LanguageCodeName(code) == name) {
      return code;
    }
  }
  return std::nullopt;
}

}  // namespace game
