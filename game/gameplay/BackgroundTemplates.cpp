/*
 * Turns the JSON art manifest into scene templates and sprite loaders. ReadManifest checks the
 * text and yields a map of entries by name; Register stores a recipe for each backdrop or
 * background entry, and a recipe calls LoadSprite only when an object is built from it.
 * RegisterAll runs the whole chain, reading the manifest first because both the templates and the
 * particle effects draw on it. Recipes and loaders hold copies of their entries but refer to the
 * texture cache by reference. Problems are gathered in a DataLoadResult instead of being thrown.
 */
#include "game/gameplay/BackgroundTemplates.h"

#include <cmath>
#include <limits>
#include <utility>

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
#include "game/levels/JsonFieldReader.h"

namespace game {
namespace {

// Ends in a slash, so that what is left after stripping it starts with the country.
constexpr std::string_view BACKDROP_PREFIX = "backdrop/";

// Reads [a, b] into out, which stays untouched on failure. The limit is checked on the doubles
// because narrowing a value beyond float's range is undefined behaviour.
bool Pair(const nlohmann::json& value, engine::Vector2& out) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
    return false;
  }
  const double x = value[0].get<double>();
  const double y = value[1].get<double>();
  constexpr double LIMIT = std::numeric_limits<float>::max();
  if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > LIMIT || std::fabs(y) > LIMIT) {
    return false;
  }
  out = {static_cast<float>(x), static_cast<float>(y)};
  return true;
}

// "backdrop/Japan/Landmark/a" -> Landmark.
std::optional<BackdropType> KindOf(std::string_view name) {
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
  // The second test refuses an empty variant. "Landmark/a" has its slash at 8 and 10 characters,
  // so 9 < 10 passes; "Landmark/" has 9 characters and yields nothing.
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
  // Reached only by a value outside the enumerators; it is then drawn level with Building.
  return -30;
}

// When the camera travels 10 units, a Cloud moves 9 along with it and shifts by 1 on screen, while
// a Tree moves 2 and shifts by 8.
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

std::optional<BackgroundTemplates::Manifest> BackgroundTemplates::ReadManifest(
    std::string_view text, std::string_view file, DataLoadResult& result) {
  const std::string fileName(file);
  // The caller's result may already hold errors from elsewhere, so success is judged by whether
  // this call added some.
  const std::size_t errorsBefore = result.errors.size();
  const std::optional<nlohmann::json> document = JsonFieldReader::Parse(text, fileName, result);
  if (!document) {
    return std::nullopt;
  }
  // The order of the tests matters: the document is const, and operator[] on a const json object
  // must not be given a missing key.
  if (!document->is_object() || !document->contains("sprites") ||
      !(*document)["sprites"].is_object()) {
    result.errors.push_back(fileName + ": sprites: must be a JSON object of pictures");
    return std::nullopt;
  }
  Manifest manifest;
  for (const auto& [name, value] : (*document)["sprites"].items()) {
    const std::string path = "sprites." + name;
    ManifestSprite entry;
    // Each contains guards the lookup after it, and Pair fills entry.size on the way, so the last
    // two tests read the size just parsed.
    const bool shaped = value.is_object() && value.contains("kind") && value["kind"].is_string() &&
                        value.contains("file") && value["file"].is_string() &&
                        value.contains("size") && Pair(value["size"], entry.size) &&
                        entry.size.x > 0.0f && entry.size.y > 0.0f;
    if (!shaped) {
      result.errors.push_back(fileName + ": " + path +
                              ": needs a kind, a file and a positive size [w, h]");
      continue;
    }
    entry.kind = value["kind"].get<std::string>();
    entry.file = value["file"].get<std::string>();
    if (value.contains("pivot")) {
      engine::Vector2 pivot;
      if (!Pair(value["pivot"], pivot)) {
        result.errors.push_back(fileName + ": " + path + ".pivot: must be [x, y]");
        continue;
      }
      // Only y is flipped: a manifest pivot of [0.5, 1], the middle of the bottom edge, becomes
      // (0.5, 0).
      entry.pivot = {pivot.x, 1.0f - pivot.y};
    }
    if (value.contains("reference_pixels")) {
      engine::Vector2 reference;
      if (!Pair(value["reference_pixels"], reference) || !(reference.x > 0.0f)) {
        result.errors.push_back(fileName + ": " + path +
                                ".reference_pixels: must be a positive [w, h]");
        continue;
      }
      // The widths alone set the density: 400 reference pixels across a size of 2 units give 200
      // pixels per unit.
      entry.pixelsPerUnit = reference.x / entry.size.x;
    }
    manifest.emplace(name, std::move(entry));
  }
  // One malformed entry rejects the whole manifest, but only after the loop has visited the rest,
  // so a single run reports the faults of all entries.
  if (result.errors.size() != errorsBefore) {
    return std::nullopt;
  }
  return manifest;
}

const engine::Sprite* BackgroundTemplates::LoadSprite(engine::TextureCache& textures,
                                                      const ManifestSprite& entry) {
  const engine::Sprite* sprite = textures.LoadSprite(entry.file, entry.pixelsPerUnit, entry.pivot);
  // A missing sprite or one without width goes back as it is; there is no ratio to correct it by.
  if (sprite == nullptr || !(sprite->size().x > 0.0f)) {
    return sprite;
  }
  // A sprite that comes out 4 units wide where the manifest says 2 has ratio 2; loading it at 200
  // pixels per unit instead of 100 halves it to 2. Height follows by the same factor, so the
  // picture keeps its proportions. Differences up to 1% are left alone, which spares a second
  // load.
  const float ratio = sprite->size().x / entry.size.x;
  if (std::fabs(ratio - 1.0f) > 0.01f) {
    // Authored at another density: the same picture at the manifest's size (both stay in the
    // cache, so later loads cost two look-ups).
    sprite = textures.LoadSprite(entry.file, entry.pixelsPerUnit * ratio, entry.pivot);
  }
  return sprite;
}

ParticlesSO::SpriteSource BackgroundTemplates::SpriteSourceFor(
    engine::TextureCache& textures, std::shared_ptr<const Manifest> manifest) {
  // Capturing the shared pointer by value keeps the manifest alive for as long as the particle
  // code holds on to this function.
  return [&textures, manifest](std::string_view name) -> std::function<const engine::Sprite*()> {
    const auto it = manifest->find(name);
    if (it == manifest->end()) {
      // An empty function means the name is not in the manifest; a picture that fails to load
      // shows up later, as a null sprite from the loader.
      return {};
    }
    const ManifestSprite entry = it->second;
    return [&textures, entry] { return LoadSprite(textures, entry); };
  };
}

DataLoadResult BackgroundTemplates::Register(engine::Engine& engine, engine::TextureCache& textures,
                                             const Manifest& manifest) {
  DataLoadResult result;
  engine::AssetRegistry& assets = engine.assets();
  for (const auto& [name, entry] : manifest) {
    const bool backdrop = entry.kind == "backdrop";
    const bool background = entry.kind == "background";
    // Other kinds get no template and no message; particle pictures are reached by name through
    // SpriteSourceFor.
    if (!backdrop && !background) {
      continue;
    }
    // Names are unique within the map, so a clash comes from a template registered before this
    // call. Registering the same manifest twice therefore keeps the first templates and adds
    // warnings.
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
      // The recipe runs long after this loop, so entry, name and type are captured by value;
      // references to them would dangle once the manifest is gone.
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
    // Every object built from the template points at this one variable, so it has to stay in the
    // registry as long as the recipe can run.
    auto& id = assets.Create<StringVariable>(name + "/id");
    id.SetValue(name);
    assets.Create<engine::Template>(
        name, engine::Template::Recipe(
                  [&textures, entry, name, idVariable = &id](
                      engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
                    engine::GameObject& object = scene.CreateObject(name, parent);
                    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
                    renderer.SetSprite(LoadSprite(textures, entry));
                    renderer.SetSortingOrder(BACKGROUND_SORTING_ORDER);
                    object.AddComponent<BackgroundItem>().id = idVariable;
                    object.AddComponent<BackgroundPicture>();
                    return object;
                  }));
  }
  JsonFieldReader::LogAll(result);
  return result;
}

DataLoadResult BackgroundTemplates::RegisterAll(engine::Engine& engine,
                                                engine::TextureCache& textures,
                                                ParticlesSO& particlesSO,
                                                const std::filesystem::path& assetDir) {
  DataLoadResult result;
  const std::optional<std::string> text =
      JsonFieldReader::ReadText(assetDir / "data" / "sprites.json", "sprites.json", result);
  std::optional<Manifest> manifest;
  if (text) {
    manifest = ReadManifest(*text, "sprites.json", result);
  }
  // Without a manifest nothing is registered and the particle file is not opened.
  if (!manifest) {
    // Logging happens here only on the early exit. Register logs its own findings, so logging the
    // merged result at the end would print those twice.
    JsonFieldReader::LogAll(result);
    return result;
  }
  auto shared = std::make_shared<const Manifest>(std::move(*manifest));
  const DataLoadResult templates = Register(engine, textures, *shared);
  const DataLoadResult particles =
      ParticlesSO::LoadFile(assetDir / "data" / "particles.json", SpriteSourceFor(textures, shared),
                            engine.assets(), particlesSO);
  // Errors in the templates do not keep the particles from loading; the caller finds both sets in
  // one result.
  for (const DataLoadResult* part : {&templates, &particles}) {
    result.errors.insert(result.errors.end(), part->errors.begin(), part->errors.end());
    result.warnings.insert(result.warnings.end(), part->warnings.begin(), part->warnings.end());
  }
  return result;
}

}  // namespace game
