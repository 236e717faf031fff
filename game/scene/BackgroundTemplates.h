#pragma once

#include <filesystem>
#include <vector>

#include "engine/app/Engine.h"
#include "game/gameplay/ParticlesSO.h"
#include "game/levels/BackdropType.h"
#include "game/levels/ManifestSprite.h"
#include "game/scene/ParticleTemplates.h"
#include "protocol/DataLoadResult.h"

namespace engine {
class Sprite;
class TextureCache;
}  // namespace engine

namespace game {

class SpriteManifest;

// The scenery's templates, built from the art manifest (assets/data/sprites.json):
//   "backdrop/<Country>/<Kind>/<v>"  a backdrop piece: BgBuilding + SpriteRenderer, with the
//                                    kind's follow rate and sorting order;
//   "bg_<Country>_<n>"               a background picture: BackgroundItem (its id is the name)
//                                    + SpriteRenderer + BackgroundPicture;
// and the particle effects of assets/data/particles.json, drawn with the manifest's sprites.
// Sprites load when a template is first built, so they rasterise for the screen the camera sees.
//
// Draw order, back to front, all in sorting layer 0 (the play field uses orders 0 and up):
//   background picture -100, Cloud -60, BackBuilding -50, Landmark -40, Building -30, Tree -20.
class BackgroundTemplates {
 public:
  static constexpr int BACKGROUND_SORTING_ORDER = -100;
  static int SortingOrder(BackdropType type);
  // Share of the camera's motion a kind follows: the farther back, the closer to 1.
  static float FollowCameraRate(BackdropType type);

  // The manifest picture as a sprite for the current screen; loaded once, null (logged) when
  // the file cannot be read. A picture whose size disagrees with the manifest is scaled to it.
  static const engine::Sprite* LoadSprite(engine::TextureCache& textures,
                                          const ManifestSprite& entry);
  // Loaders of the manifest's pictures for the particle effects; the manifest is only read
  // while the effects load.
  static ParticleTemplates::SpriteSource SpriteSourceFor(engine::TextureCache& textures,
                                                         const SpriteManifest& manifest);

  // Registers the backdrop and background templates among the pictures in engine.assets(), with
  // a StringVariable "<name>/id" per background picture. The texture cache must outlive them.
  static protocol::DataLoadResult Register(engine::Engine& engine, engine::TextureCache& textures,
                                           const std::vector<ManifestSprite>& sprites);
  // What the scene calls once, before it loads themes.json: registers every template above from
  // the manifest, loads data/particles.json under assetDir and fills particlesSO.
  static protocol::DataLoadResult RegisterAll(
      engine::Engine& engine, engine::TextureCache& textures, const SpriteManifest& manifest,
      ParticlesSO& particlesSO, const std::filesystem::path& assetDir = SKYLEAP_ASSET_DIR);
  // The same with the manifest read from data/sprites.json under assetDir, for the scenery on
  // its own.
  static protocol::DataLoadResult RegisterAll(
      engine::Engine& engine, engine::TextureCache& textures, ParticlesSO& particlesSO,
      const std::filesystem::path& assetDir = SKYLEAP_ASSET_DIR);
};

}  // namespace game
