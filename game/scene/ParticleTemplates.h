#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "engine/core/AssetRegistry.h"
#include "protocol/DataLoadResult.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace game {

class ParticlesSO;

// The particle effects' templates. Load reads the effects (assets/data/particles.json): each
// effect becomes a template in the registry, named as authored ("particle/jump"), whose recipe
// builds a particle system (with child systems of its own, and the charge growth where asked) drawn
// with a sprite of the art manifest; the three lists of the ParticlesSO name effects of the file:
//   { "effects": [ { "name": "particle/jump", "sprite": "particle/puff", "sorting_order": 20,
//                    "duration": 0.5, "looping": false, "start_lifetime": [0.4, 0.6],
//                    "start_speed": [1, 2], "start_size": 0.4, "start_color": "#fff1d6",
//                    "gravity_modifier": 0, "simulation_space": "World", "max_particles": 20,
//                    "rate_over_time": 0, "bursts": [ { "time": 0, "count": 8 } ],
//                    "shape": { "direction": 225, "angle": 50, "radius": 0.2 },
//                    "color_over_lifetime": [ { "time": 0, "color": "#ffffffff" }, ... ],
//                    "size_over_lifetime": [ [0, 0.6], [1, 1.3] ],
//                    "grows_with_charge": false,
//                    "children": [ { ...the same, without name, with "offset": [x, y] } ] } ],
//     "jump_dust_cloud_particles": ["particle/jump"], "land_particles": ["particle/land"],
//     "score_particles": ["particle/score"] }
// Every key but name and sprite may be left out (the engine's defaults). A name that the registry
// already holds is an error. A document with any error registers nothing and changes nothing;
// every error is logged.
class ParticleTemplates {
 public:
  // For a manifest sprite name, what loads that sprite when an effect is first built (sprites
  // rasterise for the screen, so they load once the camera stands); empty for an unknown name.
  using SpriteSource =
      std::function<std::function<const engine::Sprite*()>(std::string_view spriteName)>;

  static protocol::DataLoadResult Load(std::string_view text, std::string_view file,
                                       const SpriteSource& sprites, engine::AssetRegistry& assets,
                                       ParticlesSO& particlesSO);
  // Reads the file, naming errors after its file name.
  static protocol::DataLoadResult LoadFile(const std::filesystem::path& path,
                                           const SpriteSource& sprites,
                                           engine::AssetRegistry& assets, ParticlesSO& particlesSO);
};

}  // namespace game
