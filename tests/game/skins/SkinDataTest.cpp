#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "game/data/SkinCollection.h"
#include "game/levels/SpriteManifest.h"

namespace {

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every skin the gacha can give has its menu picture, dresses every part of the character and
// has a name in the text tables (the tables' own test holds the translations to the English; the
// collection's test, the ids).
TEST(SkinData, EverySkinHasItsPictureItsPartsAndItsName) {
  const std::filesystem::path assets = SKYLEAP_ASSET_DIR;
  game::SkinCollection skins;
  ASSERT_TRUE(skins.LoadArray(Read(assets / "data/skins.json")));
  protocol::DataLoadResult result;
  const auto manifest =
      game::SpriteManifest::LoadFile(assets / "data/sprites.json", assets, result);
  ASSERT_TRUE(manifest.has_value());
  const auto labels = manifest->SkinLabels();
  const std::set<std::string> dressed(labels.begin(), labels.end());
  std::set<std::string> keys;
  std::istringstream table(Read(assets / "Localization/EN.csv"));
  for (std::string line; std::getline(table, line);) {
    keys.insert(line.substr(0, line.find(',')));
  }
  ASSERT_EQ(skins.Array().size(), 12u);
  for (const game::SkinModel& skin : skins.Array()) {
    SCOPED_TRACE(skin.name);
    EXPECT_TRUE(std::filesystem::is_regular_file(assets / skin.image));
    EXPECT_TRUE(dressed.contains(skin.name));
    EXPECT_TRUE(keys.contains(skin.name));
  }
}

}  // namespace
