#pragma once

#include <string>
#include <string_view>

#include "engine/device/Device.h"
#include "game/ui/localization/LanguageCode.h"

namespace game {

// What the game makes of the device's language. Chinese counts as Simplified with the script
// "Hans" or, without a script, in China, Singapore and Malaysia; as Traditional with "Hant" or in
// Taiwan, Hong Kong and Macau; any other Chinese setting is plain Chinese.
class SystemLanguage {
 public:
  // The platform's name of the language: "English", "Japanese", ...; "Chinese" for Simplified
  // and plain Chinese, "ChineseTraditional", and "Unknown" for a language without a name here.
  // None of these is a language code of the game.
  static std::string Name(const engine::DeviceLanguage& language);

  // The language the game starts in: ZH_CN for Simplified Chinese, ZH_TW for Traditional, EN for
  // every other language, plain Chinese included.
  static LanguageCode ToLanguageCode(const engine::DeviceLanguage& language);
};

}  // namespace game
