#pragma once

#include "protocol/DataLoadResult.h"

namespace engine {
class AssetRegistry;
}

namespace game {

class ArtLoader;

// The jump buildings' templates, one per building picture of the art manifest, registered under
// the picture's name ("building/Japan/tile_2_column/a", the names themes.json uses). A building is
// its picture, the manifest's box (its top edge is the flat roof), a kinematic body moved by
// position that reports touching its neighbours, the tag "Building" and the Building component.
// Pictures load when a template is first built.
class BuildingTemplates {
 public:
  // The art loader must outlive the templates' use. A name already registered keeps its template
  // (a warning).
  static protocol::DataLoadResult Register(engine::AssetRegistry& assets, ArtLoader& art);
};

}  // namespace game
