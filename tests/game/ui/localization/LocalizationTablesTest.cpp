/*
 * Parses the three packaged CSV tables directly, without creating the service, and compares them
 * with one another. Load reads a file, splits it into a grid, turns that into a table and counts
 * the errors logged meanwhile. The tests then check for equal keys, required labels, matching
 * placeholders, real translations and a glyph for each character. Keys and Placeholders return
 * sets, so order and repetition do not count in those comparisons.
 */
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/FontRegistry.h"
#include "game/ui/localization/CSVReader.h"
#include "game/ui/localization/LocalizationService.h"

namespace {

using game::LocalizationService;
using game::LocalizationTable;

struct LoadedTable {
  LocalizationTable table;
  int errors = 0;
};

// A file that cannot be opened is reported here and then parsed as empty text, so the caller still
// gets a table, but one without the expected keys.
LoadedTable Load(const std::string& code) {
  std::ifstream file(std::string(SKYLEAP_ASSET_DIR) + "/Localization/" + code + ".csv",
                     std::ios::binary);
  EXPECT_TRUE(file) << code;
  std::stringstream text;
  text << file.rdbuf();
  // Has to be in place before the parse below, as the errors to count are logged during that call.
  engine::LogCapture log;
  LoadedTable loaded{
      LocalizationService::ParseLocalizeFile(game::CSVReader::SplitCsvGrid(text.str())), 0};
  for (const auto& line : log.lines()) {
    loaded.errors += line.level == engine::LogLevel::Error ? 1 : 0;
  }
  return loaded;
}

std::set<std::string> Keys(const LocalizationTable& table) {
  return {table.keys.begin(), table.keys.end()};
}

// The placeholders "{d}" of a text, counted once.
std::set<std::string> Placeholders(const std::string& text) {
  std::set<std::string> found;
  // Adding 2 to i, instead of subtracting it from the size, keeps the unsigned arithmetic from
  // wrapping for texts shorter than three characters. A single digit is accepted: "{0} of {1},
  // {0}" gives {0} and {1}, while "{10}" gives nothing.
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    if (text[i] == '{' && text[i + 1] >= '0' && text[i + 1] <= '9' && text[i + 2] == '}') {
      found.insert(text.substr(i, 3));
    }
  }
  return found;
}

TEST(LocalizationTables, TheThreeTablesHoldTheSameKeysAndEveryLabelTheMenusUse) {
  const LoadedTable en = Load("EN");
  const LoadedTable cn = Load("ZH_CN");
  const LoadedTable tw = Load("ZH_TW");
  // A row with a second non-empty text is logged in the same way as a repeated key, so a comma
  // left unquoted inside a text would also raise this count.
  EXPECT_EQ(en.errors + cn.errors + tw.errors, 0) << "no duplicate keys";
  EXPECT_EQ(Keys(en.table), Keys(cn.table));
  EXPECT_EQ(Keys(en.table), Keys(tw.table));

  const char* required[] = {"Completed",
                            "BONUS!",
                            "Account Link Up Description {0}",
                            "Resend OTP",
                            "Not Up To Date",
                            "Login successful",
                            "Unable Connect Server",
                            "Unauthorized",
                            "Server error has occured",
                            "Start",
                            "Settings",
                            "Language",
                            "Sound",
                            "Music",
                            "Level",
                            "Stage {0}",
                            "Score",
                            "Best",
                            "Gold",
                            "Revive",
                            "Restart",
                            "Next",
                            "Close",
                            "Watch a video to revive",
                            "Level Complete",
                            "Game Over",
                            "Reward",
                            "Rate us?",
                            "Yes",
                            "No",
                            "Levels",
                            "Locked",
                            "Gacha",
                            "Account",
                            "OK"};
  // Looking in the English table is enough, since the key sets were compared with it above.
  for (const char* key : required) {
    EXPECT_TRUE(Keys(en.table).contains(key)) << key;
  }
}

TEST(LocalizationTables, TranslationsKeepThePlaceholdersAndDifferFromTheEnglish) {
  const LoadedTable en = Load("EN");
  const std::map<std::string, LoadedTable> chinese = {{"ZH_CN", Load("ZH_CN")},
                                                      {"ZH_TW", Load("ZH_TW")}};
  for (const std::string& key : en.table.keys) {
    const std::string& english = en.table.texts.at(key);
    for (const auto& [code, loaded] : chinese) {
      SCOPED_TRACE(code + " " + key);
      const auto found = loaded.table.texts.find(key);
      // Stops the test here because the next lines dereference the iterator.
      ASSERT_NE(found, loaded.table.texts.end());
      EXPECT_EQ(Placeholders(found->second), Placeholders(english));
      // Applies to short labels too: a key such as "OK" needs a Chinese text that differs from the
      // English one.
      EXPECT_NE(found->second, english) << "left untranslated";
    }
  }
  // Guards against one Chinese table being a copy of the other.
  EXPECT_NE(chinese.at("ZH_CN").table.texts.at("Settings"),
            chinese.at("ZH_TW").table.texts.at("Settings"));
}

// The code points of well-formed UTF-8 text.
std::vector<char32_t> CodePoints(const std::string& text) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length of the sequence, and the mask on the next line keeps its
    // payload bits. For 你, bytes E4 BD A0, the length is 3 and the mask 0x0F, leaving 4; adding
    // six bits from each following byte gives 0x13D and then 0x4F60.
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    // The second condition keeps a sequence cut off at the end of the text from reading past it; i
    // then moves beyond the size and the outer loop ends.
    for (int k = 1; k < length && i + k < text.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    points.push_back(c);
    i += static_cast<std::size_t>(length);
  }
  return points;
}

TEST(LocalizationTables, EachTablesFontHasEveryCharacterOfIt) {
  engine::FontRegistry fonts;
  ASSERT_TRUE(fonts.Load().ok);
  const std::pair<const char*, engine::FontRole> tables[] = {{"EN", engine::FontRole::Latin},
                                                             {"ZH_CN", engine::FontRole::Chinese},
                                                             {"ZH_TW", engine::FontRole::Chinese}};
  for (const auto& [code, role] : tables) {
    const engine::Font* font = fonts.Get(role);
    ASSERT_NE(font, nullptr);
    const LoadedTable loaded = Load(code);
    // Texts are checked as they stand in the table, so a written-out line break counts as a
    // backslash and an n, and the font needs both glyphs.
    for (const auto& [key, text] : loaded.table.texts) {
      for (const char32_t c : CodePoints(text)) {
        EXPECT_TRUE(font->HasGlyph(c))
            << code << " " << key << ": U+" << std::hex << static_cast<unsigned>(c);
      }
    }
  }
}

}  // namespace
