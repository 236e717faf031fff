/*
 * Loads a small valid sprite manifest from text and checks the values the loader derives from it,
 * then damages one field at a time and checks the exact error text. Both tests start from the same
 * JSON builder and pass the real asset directory, so the two pictures it names must exist there.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/levels/SpriteManifest.h"

namespace {

using game::SpriteManifest;
using nlohmann::json;
using protocol::DataLoadResult;

const std::filesystem::path ASSETS = SKYLEAP_ASSET_DIR;
// Must equal the key in the JSON below: operator[] on a mutable json inserts a missing key, so a
// misspelt name would damage a new entry and leave the real one intact.
constexpr const char* BACKGROUND = "bg_Japan_1";
constexpr const char* ARM = "character/Astronaut/ArmBack";

// The least a manifest holds: a background picture on the 1080 × 1920 canvas and a one-part rig,
// drawn with the game's own files.
json SmallManifest() {
  return json::parse(R"({
    "sprites": {
      "bg_Japan_1": {"kind": "background", "file": "sprites/backgrounds/bg_Japan_1.svg",
                     "size": [11.25, 20], "reference_pixels": [1080, 1920], "pivot": [0.5, 0.25]},
      "character/Astronaut/ArmBack": {"kind": "character_part",
                     "file": "sprites/character/Astronaut/ArmBack.svg", "category": "ArmBack",
                     "label": "Astronaut", "size": [0.22, 0.44], "pivot": [0.4545, 0.1818],
                     "offset": [-0.15, -0.04], "order": 0}
    },
    "character_rig": {"categories": ["ArmBack"], "poses": {"Idle": {}}}
  })");
}

TEST(SpriteManifest, PicturesTakeTheEnginesPivotAndTheirCanvasDensity) {
  DataLoadResult result;
  const auto manifest =
      SpriteManifest::Load(SmallManifest().dump(), "sprites.json", ASSETS, result);
  ASSERT_TRUE(manifest) << result.errors.front();
  const game::ManifestSprite* background = manifest->Find(BACKGROUND);
  ASSERT_NE(background, nullptr);
  // The y of the pivot is counted from the opposite edge: 0.25 in the manifest becomes 1 - 0.25 =
  // 0.75.
  EXPECT_FLOAT_EQ(background->pivot.y, 0.75f);
  // 1080 reference pixels over 11.25 units make 96 pixels per unit; the height agrees, 1920 / 20 =
  // 96.
  EXPECT_FLOAT_EQ(background->pixelsPerUnit, 1080.0f / 11.25f);
  const game::ManifestSprite* arm = manifest->Find(ARM);
  ASSERT_NE(arm, nullptr);
  // The arm names no reference_pixels, so it gets the default density of 100.
  EXPECT_FLOAT_EQ(arm->pixelsPerUnit, 100.0f);
}

TEST(SpriteManifest, MistakesAreRefusedByFileAndField) {
  const struct {
    std::function<void(json&)> damage;
    const char* error;
  } cases[] = {
      {[](json& m) { m["sprites"] = 3; },
       "sprites.json: sprites: must be an object naming at least one picture"},
      {[](json& m) { m["sprites"][BACKGROUND].erase("size"); },
       "sprites.json: sprites.bg_Japan_1.size: missing"},
      {[](json& m) {
         // One zero side is enough for a refusal, although 20 is a valid height.
         m["sprites"][BACKGROUND]["size"] = {0, 20};
       },
       "sprites.json: sprites.bg_Japan_1.size: must be positive"},
      {[](json& m) { m["sprites"][BACKGROUND]["pivot"] = 5; },
       "sprites.json: sprites.bg_Japan_1.pivot: must be a pair of numbers [x, y]"},
      {[](json& m) {
         m["sprites"][BACKGROUND]["reference_pixels"] = {0, 1920};
       },
       "sprites.json: sprites.bg_Japan_1.reference_pixels: must be positive"},
      {[](json& m) { m["sprites"][BACKGROUND]["file"] = "sprites/nowhere.svg"; },
       "sprites.json: sprites.bg_Japan_1.file: no such file \"sprites/nowhere.svg\""},
      {[](json& m) { m.erase("character_rig"); }, "sprites.json: character_rig: missing"},
      {[](json& m) { m["character_rig"]["categories"] = {"Tail"}; },
       "sprites.json: character_rig.categories[0]: no picture for part \"Tail\""},
  };
  for (const auto& c : cases) {
    // A fresh document for each case keeps one mistake from adding errors to the next.
    json document = SmallManifest();
    c.damage(document);
    DataLoadResult result;
    EXPECT_FALSE(SpriteManifest::Load(document.dump(), "sprites.json", ASSETS, result)) << c.error;
    // Searches the whole list, so the expected text may stand behind other errors but has to match
    // in full.
    EXPECT_NE(std::find(result.errors.begin(), result.errors.end(), c.error), result.errors.end())
        << c.error << "\nfirst: " << (result.errors.empty() ? "none" : result.errors.front());
  }
}

}  // namespace
