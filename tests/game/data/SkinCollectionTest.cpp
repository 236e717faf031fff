/*
 * Checks the skin list: storing records, finding them by id, and reading them from JSON text.
 * SetArray only stores, and Get finds nothing until Init has run; InitCollection takes the records
 * and makes them findable in one call. LoadArray replaces the list only if the whole text reads
 * well. The last test puts the authored file through the same steps.
 */
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/AssetRegistry.h"
#include "engine/core/Log.h"
#include "game/data/SkinCollection.h"

namespace {

using game::SkinCollection;
using game::SkinModel;

// Sets only the id and the name; other fields keep their defaults.
SkinModel Skin(std::int64_t id, std::string name) {
  SkinModel s;
  s.id = id;
  s.name = std::move(name);
  return s;
}

class Skins : public ::testing::Test {
 protected:
  // Must be declared before skins, which is a reference to an asset created in this registry.
  engine::AssetRegistry assets;
  SkinCollection& skins = assets.Create<SkinCollection>("SO/SkinCollection");
};

TEST_F(Skins, GetFindsRecordsByIdOnlyAfterInit) {
  skins.SetArray({Skin(1, "Classic"), Skin(2, "Ninja")});
  EXPECT_EQ(skins.Get(1), nullptr);
  EXPECT_FALSE(skins.isInit());
  skins.Init();
  EXPECT_TRUE(skins.isInit());
  ASSERT_NE(skins.Get(1), nullptr);
  EXPECT_EQ(skins.Get(1)->name, "Classic");
  EXPECT_EQ(skins.Get(2)->name, "Ninja");
  EXPECT_EQ(skins.Get(7), nullptr);
  EXPECT_EQ(skins.Get(-1), nullptr);
  EXPECT_EQ(skins.Array().size(), 2u);

  skins.ResetState();
  EXPECT_FALSE(skins.isInit());
  EXPECT_NE(skins.Get(1), nullptr);  // only the flag changes
}

TEST_F(Skins, NegativeIdsWidenWithTheirSign) {
  // 4294967293 is 2^32 - 3, the value -3 would take if it were widened without its sign. The two
  // ids must therefore stay apart, and -3 must find "a".
  skins.InitCollection({Skin(-3, "a"), Skin(4294967293LL, "b")});
  ASSERT_NE(skins.Get(-3), nullptr);
  EXPECT_EQ(skins.Get(-3)->name, "a");
}

TEST_F(Skins, TwoRecordsWithOneIdFailAtTheSecond) {
  engine::LogCapture log;
  // Indexing stops at the third record: ids 1 and 2 can be found, the first holder of id 1 stays,
  // and id 3 is never reached. The array still holds the four records and the collection counts as
  // initialized.
  EXPECT_FALSE(skins.InitCollection({Skin(1, "a"), Skin(2, "b"), Skin(1, "c"), Skin(3, "d")}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SO/SkinCollection: two records with id 1"));
  EXPECT_TRUE(skins.isInit());
  EXPECT_EQ(skins.Get(1)->name, "a");
  EXPECT_NE(skins.Get(2), nullptr);
  EXPECT_EQ(skins.Get(3), nullptr);
  EXPECT_EQ(skins.Array().size(), 4u);
}

TEST_F(Skins, LoadArrayRefusesBrokenAuthoredData) {
  EXPECT_TRUE(skins.LoadArray(R"([{"id":1,"name":"Classic","image":"a.svg"},{"id":2}])"));
  ASSERT_EQ(skins.Array().size(), 2u);
  EXPECT_EQ(skins.Array()[0].image, "a.svg");

  engine::LogCapture log;
  for (const char* broken :
       {R"([{"id":"1","name":"x"}])", R"([{"id":1}, 5])", R"({"id":1})", "[", ""}) {
    // Emptied for each text, so an error logged for an earlier one cannot satisfy the check.
    log.Clear();
    EXPECT_FALSE(skins.LoadArray(broken)) << broken;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SO/SkinCollection")) << broken;
  }
  EXPECT_EQ(skins.Array().size(), 2u);  // the last good load stays
}

TEST_F(Skins, AuthoredSkinsLoadWithSkinOneAndDistinctIds) {
  std::ifstream in(std::string(SKYLEAP_ASSET_DIR) + "/data/skins.json", std::ios::binary);
  ASSERT_TRUE(in) << "assets/data/skins.json";
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(skins.LoadArray(text));
  // Fails on a repeated id, which is how the authored ids are proved distinct.
  ASSERT_TRUE(skins.InitCollection(skins.Array()));
  ASSERT_NE(skins.Get(1), nullptr);     // every new player wears and owns skin 1
  EXPECT_GE(skins.Array().size(), 2u);  // the gacha's spin needs two to alternate
  std::set<std::string> names;
  for (const SkinModel& s : skins.Array()) {
    EXPECT_GT(s.id, 0);
    EXPECT_LE(s.id, INT32_MAX) << "user records hold skin ids as 32-bit ints";
    EXPECT_TRUE(names.insert(s.name).second) << "label twice: " << s.name;
    EXPECT_FALSE(s.image.empty()) << s.name;
  }
}

}  // namespace
