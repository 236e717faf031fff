/*
 * Checks which strings parse as a language code, and how a device's language and country become a
 * code and a name. Code and name are separate results: a name must not parse as a code, and
 * "Chinese" can come with either ZH_CN or EN.
 */
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "game/ui/localization/LanguageCode.h"
#include "game/ui/localization/SystemLanguage.h"

namespace {

using game::LanguageCode;
using game::SystemLanguage;

TEST(LanguageCode, NamesAndValues) {
  // Fixes the numeric values, so reordering the enumerators fails here.
  EXPECT_EQ(static_cast<int>(LanguageCode::EN), 0);
  EXPECT_EQ(static_cast<int>(LanguageCode::ZH_CN), 1);
  EXPECT_EQ(static_cast<int>(LanguageCode::ZH_TW), 2);
  for (const LanguageCode code : {LanguageCode::EN, LanguageCode::ZH_CN, LanguageCode::ZH_TW}) {
    EXPECT_EQ(game::ParseLanguageCode(game::LanguageCodeName(code)), code);
  }
  using namespace std::string_view_literals;
  // The sv suffix keeps the full length of a literal. As a plain C string "EN\0X" would end after
  // EN and parse as a valid code.
  for (const std::string_view other :
       {""sv, "en"sv, "Zh_CN"sv, "ZH-CN"sv, "ZH_CN "sv, "ZH"sv, "EN\0X"sv, "English"sv}) {
    EXPECT_EQ(game::ParseLanguageCode(other), std::nullopt) << other;
  }
}

TEST(SystemLanguage, MapsTheDeviceLanguageToACodeAndAName) {
  struct Case {
    engine::DeviceLanguage device;
    LanguageCode code;
    const char* name;
  };
  // A script in the language tag outranks the country: Hans with TW is ZH_CN, Hant with CN is
  // ZH_TW. Without a script, CN and SG select ZH_CN, TW and HK select ZH_TW, and another or no
  // country leaves EN. Script and region may also sit inside the language field, as in
  // "zh_Hans_CN".
  const std::vector<Case> cases = {
      {{"en", "US"}, LanguageCode::EN, "English"},
      {{"en", ""}, LanguageCode::EN, "English"},
      {{"zh-Hans", ""}, LanguageCode::ZH_CN, "Chinese"},
      {{"zh", "CN"}, LanguageCode::ZH_CN, "Chinese"},
      {{"zh", "SG"}, LanguageCode::ZH_CN, "Chinese"},
      {{"zh_Hans_CN", ""}, LanguageCode::ZH_CN, "Chinese"},
      {{"ZH-hans", "TW"}, LanguageCode::ZH_CN, "Chinese"},  // the script decides
      {{"zh-Hant", ""}, LanguageCode::ZH_TW, "ChineseTraditional"},
      {{"zh-Hant", "CN"}, LanguageCode::ZH_TW, "ChineseTraditional"},
      {{"zh", "TW"}, LanguageCode::ZH_TW, "ChineseTraditional"},
      {{"zh", "HK"}, LanguageCode::ZH_TW, "ChineseTraditional"},
      {{"zh_TW", ""}, LanguageCode::ZH_TW, "ChineseTraditional"},
      {{"zh", ""}, LanguageCode::EN, "Chinese"},  // plain Chinese: no script, no region
      {{"zh", "US"}, LanguageCode::EN, "Chinese"},
      {{"ja", "JP"}, LanguageCode::EN, "Japanese"},
      {{"fr", "FR"}, LanguageCode::EN, "French"},
      {{"xx", ""}, LanguageCode::EN, "Unknown"},
      {{"", ""}, LanguageCode::EN, "Unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device.language + "/" + c.device.country);
    EXPECT_EQ(SystemLanguage::ToLanguageCode(c.device), c.code);
    const std::string name = SystemLanguage::Name(c.device);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(game::ParseLanguageCode(name), std::nullopt) << "a name is never a code";
  }
}

}  // namespace
