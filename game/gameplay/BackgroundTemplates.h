#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/app/Engine.h"
#include "engine/math/Vector2.h"
#include "game/gameplay/ParticlesSO.h"
#include "game/levels/BackdropType.h"
#include "game/levels/DataLoadResult.h"

namespace engine {
class Sprite;
class TextureCache;
}  // namespace engine

namespace game {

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
  // One picture of the manifest.
  struct ManifestSprite {
    std::string kind;  // "backdrop", "background", "particle", ...
    std::string file;  // relative to the asset folder
    engine::Vector2 size;
    // Engine convention: (0, 0) bottom-left, (1, 1) top-right. The manifest measures from the
    // top-left with y downward.
    engine::Vector2 pivot{0.5f, 0.5f};
    // Picture pixels per world unit: 100 for world sprites, or the reference pixels ÷ size.
    float pixelsPerUnit = 100.0f;
  };
  using Manifest = std::map<std::string, ManifestSprite, std::less<>>;

  static constexpr int BACKGROUND_SORTING_ORDER = -100;
  static int SortingOrder(BackdropType type);
  // Share of the camera's motion a kind follows: the farther back, the closer to 1.
  static float FollowCameraRate(BackdropType type);

  // The manifest's "sprites"; none, with errors, when the document or an entry is malformed.
  static std::optional<Manifest> ReadManifest(std::string_view text, std::string_view file,
                                              DataLoadResult& result);
  // The manifest picture as a sprite for the current screen; loaded once, null (logged) when
  // the file cannot be read. A picture whose size disagrees with the manifest is scaled to it.
  static const engine::Sprite* LoadSprite(engine::TextureCache& textures,
                                          const ManifestSprite& entry);
  // Loaders of the manifest's pictures for the particle effects.
  static ParticlesSO::SpriteSource SpriteSourceFor(engine::TextureCache& textures,
                                                   std::shared_ptr<const Manifest> manifest);

  // Registers the backdrop and background templates of the manifest in engine.assets(), with a
  // StringVariable "<name>/id" per background picture. The texture cache must outlive them.
  static DataLoadResult Register(engine::Engine& engine, engine::TextureCache& textures,
                                 const Manifest& manifest);
  // What the scene calls once, before it loads themes.json: reads data/sprites.json and
  // data/particles.json under assetDir, registers every template above and fills particlesSO.
  static DataLoadResult RegisterAll(engine::Engine& engine, engine::TextureCache& textures,
                                    ParticlesSO& particlesSO,
                                    const std::filesystem::path& assetDir = SKYLEAP_ASSET_DIR);
};

}  // namespace game
