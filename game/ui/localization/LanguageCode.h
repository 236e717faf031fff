#pragma once

#include <optional>
#include <string_view>

namespace game {

// The languages the game is shown in. Everywhere outside this enumeration a language is handled
// by its member's name: "EN", "ZH_CN", "ZH_TW".
enum class LanguageCode { EN = 0, ZH_CN = 1, ZH_TW = 2 };

// "EN", "ZH_CN" or "ZH_TW".
std::string_view LanguageCodeName(LanguageCode code);

// The code with exactly that name (letter case included); none for any other text. Only a code
// that passed here may become part of a file path.
std::optional<LanguageCode> ParseLanguageCode(std::string_view name);

}  // namespace game
