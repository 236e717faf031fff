/*
 * Registers scenery as recipes, not finished objects: Register walks the manifest entries and
 * stores one template per backdrop or background, and the sprite is loaded only when a recipe or a
 * picture's sprite source runs. The recipes hold copies of their entries but a reference to the
 * texture cache. RegisterAll adds the particle effects, which draw on the same LoadSprite, and
 * gathers the errors and warnings of both steps in one result.
 */
#include "game/scene/BackgroundTemplates.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/core/StringVariable.h"
#include "game/gameplay/BackgroundItem.h"
#include "game/gameplay/BackgroundPicture.h"
#include "game/gameplay/BgBuilding.h"
#include "game/levels/SpriteManifest.h"
#include "protocol/JsonReader.h"

namespace game {
namespace {

constexpr std::string_view BACKDROP_PREFIX = "backdrop/";

// "backdrop/Japan/Landmark/a" -> Landmark.
std::optional<BackdropType> KindOf(std::string_view name) {
  // For "backdrop/Japan/Landmark/a" the prefix goes first, then "Japan/", leaving "Landmark/a";
  // the slash at 8 ends the kind. "backdrop/Japan/Landmark/" gives nothing, because no variant
  // follows the last slash.
  if (!name.starts_with(BACKDROP_PREFIX)) {
    return std::nullopt;
  }
  name.remove_prefix(BACKDROP_PREFIX.size());
  const std::size_t country = name.find('/');
  if (country == std::string_view::npos) {
    return std::nullopt;
  }
  name.remove_prefix(country + 1);
  const std::size_t kind = name.find('/');
  if (kind == std::string_view::npos || kind + 1 >= name.size()) {
    return std::nullopt;
  }
  return ParseBackdropType(name.substr(0, kind));
}

}  // namespace

int BackgroundTemplates::SortingOrder(BackdropType type) {
  switch (type) {
    case BackdropType::Cloud:
      return -60;
    case BackdropType::BackBuilding:
      return -50;
    case BackdropType::Landmark:
      return -40;
    case BackdropType::Building:
      return -30;
    case BackdropType::Tree:
      return -20;
  }
  // Reached only by a value outside the listed kinds, which is then drawn at the order of a
  // Building.
  return -30;
}

// When the camera moves 10 units, a Cloud moves 9 with it and slips only 1 across the view, while
// a Tree moves 2 and slips 8. That difference makes the depth, so the rates should fall in the
// same sequence as the sorting orders rise.
float BackgroundTemplates::FollowCameraRate(BackdropType type) {
  switch (type) {
    case BackdropType::Cloud:
      return 0.9f;
    case BackdropType::BackBuilding:
      return 0.8f;
    case BackdropType::Landmark:
      return 0.7f;
    case BackdropType::Building:
      return 0.5f;
    case BackdropType::Tree:
      return 0.2f;
  }
  return 0.5f;
}

const engine::Sprite* BackgroundTemplates::LoadSprite(engine::TextureCache& textures,
                                                      const ManifestSprite& entry) {
  const engine::Sprite* sprite = textures.LoadSprite(entry.file, entry.pixelsPerUnit, entry.pivot);
  // A missing or zero-width sprite has no usable ratio, so it is returned as it is, before any
  // rescaling.
  if (sprite == nullptr || !(sprite->size().x > 0.0f)) {
    return sprite;
  }
  // A picture 2000 pixels wide at 100 pixels per unit comes out 20 units wide. If the manifest
  // says 10, the ratio is 2 and the second load at 200 pixels per unit gives 10. Only widths are
  // compared; the height scales by the same factor. Differences up to one percent are accepted
  // without a second load.
  const float ratio = sprite->size().x / entry.size.x;
  if (std::fabs(ratio - 1.0f) > 0.01f) {
    // Authored at another density: the same picture at the manifest's size (both stay in the
    // cache, so later loads cost two look-ups).
    sprite = textures.LoadSprite(entry.file, entry.pixelsPerUnit * ratio, entry.pivot);
  }
  return sprite;
}

ParticleTemplates::SpriteSource BackgroundTemplates::SpriteSourceFor(
    engine::TextureCache& textures, const SpriteManifest& manifest) {
  // The outer function refers to the manifest and must not be called after it is gone. The loader
  // it returns copies the entry, so it needs only the texture cache to live on. An unknown name
  // gives an empty function, which a caller must test before calling.
  return [&textures, &manifest](std::string_view name) -> std::function<const engine::Sprite*()> {
    const ManifestSprite* found = manifest.Find(name);
    if (found == nullptr) {
      return {};
    }
    return [&textures, entry = *found] { return LoadSprite(textures, entry); };
  };
}

protocol::DataLoadResult BackgroundTemplates::Register(engine::Engine& engine,
                                                       engine::TextureCache& textures,
                                                       const std::vector<ManifestSprite>& sprites) {
  protocol::DataLoadResult result;
  engine::AssetRegistry& assets = engine.assets();
  // A bad or duplicate entry is noted and skipped; the entries after it still register.
  for (const ManifestSprite& entry : sprites) {
    const std::string& name = entry.name;
    const bool backdrop = entry.kind == "backdrop";
    const bool background = entry.kind == "background";
    if (!backdrop && !background) {
      continue;
    }
    // Tested before anything is created, so a repeated background name does not create a second
    // "/id" variable either.
    if (assets.Find<engine::Template>(name) != nullptr) {
      result.warnings.push_back("sprites.json: sprites." + name +
                                ": a template of that name exists already; kept the first");
      continue;
    }
    if (backdrop) {
      const std::optional<BackdropType> kind = KindOf(name);
      if (!kind) {
        result.errors.push_back("sprites.json: sprites." + name +
                                ": a backdrop is named backdrop/<Country>/<Kind>/<variant>");
        continue;
      }
      const BackdropType type = *kind;
      // The entry and name are captured by value because the recipe can run long after the sprites
      // vector is gone. Each run makes a new object and asks LoadSprite again.
      assets.Create<engine::Template>(
          name, engine::Template::Recipe(
                    [&textures, entry, name, type](
                        engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
                      engine::GameObject& object = scene.CreateObject(name, parent);
                      auto& renderer = object.AddComponent<engine::SpriteRenderer>();
                      renderer.SetSprite(LoadSprite(textures, entry));
                      renderer.SetSortingOrder(SortingOrder(type));
                      object.AddComponent<BgBuilding>().followCameraRate = FollowCameraRate(type);
                      return object;
                    }));
      continue;
    }
    // The recipe keeps this variable's address, so the variable must stay in the registry for as
    // long as the template can be built.
    auto& id = assets.Create<StringVariable>(name + "/id");
    id.SetValue(name);
    assets.Create<engine::Template>(
        name, engine::Template::Recipe(
                  [&textures, entry, name, idVariable = &id](
                      engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
                    engine::GameObject& object = scene.CreateObject(name, parent);
                    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
                    renderer.SetSortingOrder(BACKGROUND_SORTING_ORDER);
                    object.AddComponent<BackgroundItem>().id = idVariable;
                    // The renderer gets no sprite here: BackgroundPicture receives a function that
                    // loads it, so building the object does not itself load the picture.
                    object.AddComponent<BackgroundPicture>().spriteSource = [&textures, entry] {
                      return LoadSprite(textures, entry);
                    };
                    return object;
                  }));
  }
  protocol::JsonReader::LogAll(result);
  return result;
}

protocol::DataLoadResult BackgroundTemplates::RegisterAll(engine::Engine& engine,
                                                          engine::TextureCache& textures,
                                                          const SpriteManifest& manifest,
                                                          ParticlesSO& particlesSO,
                                                          const std::filesystem::path& assetDir) {
  // Errors among the manifest entries do not stop the particle effects from loading. Both outcomes
  // are merged, so the caller has to look at the returned errors to learn of a partial result.
  protocol::DataLoadResult result = Register(engine, textures, manifest.sprites());
  const protocol::DataLoadResult particles = ParticleTemplates::LoadFile(
      assetDir / "data" / "particles.json", SpriteSourceFor(textures, manifest), engine.assets(),
      particlesSO);
  result.errors.insert(result.errors.end(), particles.errors.begin(), particles.errors.end());
  result.warnings.insert(result.warnings.end(), particles.warnings.begin(),
                         particles.warnings.end());
  return result;
}

protocol::DataLoadResult BackgroundTemplates::RegisterAll(engine::Engine& engine,
                                                          engine::TextureCache& textures,
                                                          ParticlesSO& particlesSO,
                                                          const std::filesystem::path& assetDir) {
  protocol::DataLoadResult result;
  const std::optional<SpriteManifest> manifest =
      SpriteManifest::LoadFile(assetDir / "data" / "sprites.json", assetDir, result);
  // Without a manifest neither templates nor particle effects are registered, and the errors are
  // logged here because Register, which logs its own, is not reached.
  if (!manifest) {
    protocol::JsonReader::LogAll(result);
    return result;
  }
  // The manifest is local and ends with this call; the templates outlast it because their recipes
  // copied the entries.
  return RegisterAll(engine, textures, *manifest, particlesSO, assetDir);
}

}  // namespace game
