/*
 * Turns a JSON document of particle effects into templates in the asset registry. ParticlesParser
 * reads the whole document into EffectRecipe values, collecting every error in the shared
 * DataLoadResult instead of stopping at the first. ReadEffects then checks the names against the
 * registry, and only if the result holds no error does it register one template per effect and
 * fill the ParticlesSO lists. Each template keeps its recipe alive, and Build turns that recipe
 * into game objects whenever the template is instantiated. Sprites are therefore only looked up
 * while parsing and are fetched at build time.
 */
#include "game/scene/ParticleTemplates.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/gameplay/ChargeParticleScript.h"
#include "game/gameplay/ParticlesSO.h"
#include "protocol/JsonReader.h"

namespace game {
namespace {

using SpriteLoader = std::function<const engine::Sprite*()>;

// One particle system of an effect as authored, with the systems under it.
struct EffectRecipe {
  // Read only for a top effect. It stays empty for a child, whose object is named by Build from
  // its parent's name and its index.
  std::string name;
  // A deferred loader, not the sprite: parsing checks that there is one, and Build calls it.
  SpriteLoader sprite;
  int sortingOrder = 0;
  // Applies to this system alone; a child that should grow too needs the flag itself.
  bool growsWithCharge = false;
  // Local position under the system above (children only: the root is placed by its user).
  engine::Vector2 offset;
  // The modules start with the engine's defaults, and the parser writes only the keys that the
  // document gives, so a key left out keeps its default.
  engine::ParticleSystem::MainModule main;
  engine::ParticleSystem::EmissionModule emission;
  engine::ParticleSystem::ShapeModule shape;
  engine::ParticleSystem::ColorOverLifetimeModule colorOverLifetime;
  engine::ParticleSystem::SizeOverLifetimeModule sizeOverLifetime;
  // A child is a full recipe, so systems may nest to any depth; parsing and building both recurse
  // over this list.
  std::vector<EffectRecipe> children;
};

// Gives 0 to 15, or -1 for any other character, so callers test for a negative value before
// combining digits. For example 'b' gives 1 + 10 = 11.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// "#rrggbb" or "#rrggbbaa".
std::optional<engine::Color> ParseColor(std::string_view text) {
  // With the length fixed at 7 or 9, the digits after the '#' come in whole pairs, so reading
  // text[i + 1] below never runs past the end.
  if ((text.size() != 7 && text.size() != 9) || text.front() != '#') {
    return std::nullopt;
  }
  // Alpha starts at 1 and is overwritten only by the nine-character form. "#ff8000" gives 255/255
  // = 1, 128/255 = about 0.502 and 0, with alpha left at 1.
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) {
      return std::nullopt;
    }
    channels[k] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

// A JSON number that fits a float.
bool FloatOf(const nlohmann::json& value, float& out) {
  if (!value.is_number()) {
    return false;
  }
  // Read as a double first so that the range can be tested before narrowing: 1e39 is a fine double
  // but lies beyond the largest float, about 3.4e38. On failure out is left as it was.
  const double number = value.get<double>();
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
    return false;
  }
  out = static_cast<float>(number);
  return true;
}

// Exactly two numbers. If the second is bad, out.x may already be written, so a caller must
// discard the target on false, as ParseEffect does by rejecting the effect.
bool Pair(const nlohmann::json& value, engine::Vector2& out) {
  return value.is_array() && value.size() == 2 && FloatOf(value[0], out.x) &&
         FloatOf(value[1], out.y);
}

// Null when the key is absent. The pointer leads into the document itself, so it is valid only
// while that document lives unchanged.
const nlohmann::json* Member(const nlohmann::json& object, std::string_view key) {
  const auto it = object.find(std::string(key));
  return it != object.end() ? &*it : nullptr;
}

// The keys an effect may carry; "name" only at the top of an effect.
constexpr std::string_view EFFECT_KEYS[] = {"name",
                                            "sprite",
                                            "sorting_order",
                                            "grows_with_charge",
                                            "duration",
                                            "looping",
                                            "play_on_awake",
                                            "start_lifetime",
                                            "start_speed",
                                            "start_size",
                                            "start_color",
                                            "gravity_modifier",
                                            "simulation_space",
                                            "max_particles",
                                            "rate_over_time",
                                            "bursts",
                                            "shape",
                                            "color_over_lifetime",
                                            "size_over_lifetime",
                                            "children",
                                            "offset"};

// Collects recipes and name lists from one document and reports faults through result_. Its public
// lists are fit for use only when that result is free of errors, which ReadEffects checks.
class ParticlesParser {
 public:
  ParticlesParser(std::string file, const ParticleTemplates::SpriteSource& sprites,
                  protocol::DataLoadResult& result)
      : file_(std::move(file)), sprites_(sprites), result_(result) {}

  // The effects that parsed without error, in document order.
  std::vector<EffectRecipe> effects;
  std::vector<std::string> jumpDustCloud;
  std::vector<std::string> land;
  std::vector<std::string> score;

  // The effects must be read before the three lists, because Names checks each list against the
  // names gathered here.
  void ParseDocument(const nlohmann::json& document) {
    protocol::JsonReader reader(document, "", file_, result_);
    if (const nlohmann::json* list = reader.Array("effects", true)) {
      for (std::size_t i = 0; i < list->size(); ++i) {
        EffectRecipe effect;
        const std::string path = reader.PathOf("effects", i);
        if (ParseEffect((*list)[i], path, true, effect)) {
          // A repeated name is reported but its effect is still kept. The error alone is enough to
          // stop ReadEffects from registering anything.
          if (!names_.insert(effect.name).second) {
            reader.Error(path,
                         "effect " + protocol::JsonReader::Quote(effect.name) + " is listed twice");
          }
          effects.push_back(std::move(effect));
        }
      }
    }
    Names(reader, "jump_dust_cloud_particles", jumpDustCloud);
    Names(reader, "land_particles", land);
    Names(reader, "score_particles", score);
    reader.RejectUnknownKeys();
  }

 private:
  // Reports each listed name that no accepted effect carries. An effect rejected for its own
  // faults never enters names_, so a list naming it is reported here as well.
  void Names(protocol::JsonReader& reader, std::string_view key, std::vector<std::string>& out) {
    if (!reader.Read(key, out)) {
      return;
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (!names_.contains(out[i])) {
        reader.Error(reader.PathOf(key, i),
                     "unknown effect " + protocol::JsonReader::Quote(out[i]));
      }
    }
  }

  // A number for a constant, or [min, max].
  static void MinMax(const nlohmann::json& object, protocol::JsonReader& reader,
                     std::string_view key, engine::MinMaxFloat& out) {
    // Anything that is not an array goes to the reader as a plain number, which also covers an
    // absent key: out then keeps its default. So 0.4 becomes a constant, while [0.4, 0.6] becomes
    // min 0.4 and max 0.6.
    const nlohmann::json* value = Member(object, key);
    if (value == nullptr || !value->is_array()) {
      float constant = 0.0f;
      if (reader.Read(key, constant)) {
        out = engine::MinMaxFloat::Constant(constant);
      }
      return;
    }
    // Filled apart from out, so that a list with one good and one bad number does not leave out
    // half changed.
    engine::MinMaxFloat range;
    if (value->size() != 2 || !FloatOf((*value)[0], range.min) ||
        !FloatOf((*value)[1], range.max)) {
      reader.Error(reader.PathOf(key), "must be a number or a list of two numbers");
      return;
    }
    out = range;
  }

  // An absent key keeps the default already in out. Only a real JSON boolean is accepted; 0, 1 or
  // "true" are errors.
  static void Bool(const nlohmann::json& object, protocol::JsonReader& reader, std::string_view key,
                   bool& out) {
    if (const nlohmann::json* value = Member(object, key)) {
      if (value->is_boolean()) {
        out = value->get<bool>();
      } else {
        reader.Error(reader.PathOf(key), "must be true or false");
      }
    }
  }

  // The reader checks that the value is a string, ParseColor checks its form; out changes only
  // when both succeed.
  static void Colour(protocol::JsonReader& reader, std::string_view key, engine::Color& out,
                     bool required = false) {
    std::string text;
    if (!reader.Read(key, text, required)) {
      return;
    }
    if (const std::optional<engine::Color> color = ParseColor(text)) {
      out = *color;
    } else {
      reader.Error(reader.PathOf(key), "must be a colour \"#rrggbb\" or \"#rrggbbaa\", not " +
                                           protocol::JsonReader::Quote(text));
    }
  }

  // Reads one system and, by recursion, its children. named is true for a top effect and false for
  // a child, which decides whether "name" or "offset" is allowed. Returns true only if neither
  // this system nor anything below it added an error.
  bool ParseEffect(const nlohmann::json& value, const std::string& path, bool named,
                   EffectRecipe& effect) {
    // The result is shared by the whole document, so success is judged by growth from this count;
    // an error in an earlier effect does not reject this one.
    const std::size_t errorsBefore = result_.errors.size();
    protocol::JsonReader reader(value, path, file_, result_);
    if (!reader.isObject()) {
      return false;
    }
    // Keys are checked against EFFECT_KEYS here, not through RejectUnknownKeys, so a new key must
    // be added to that table as well as read below. "name" on a child and "offset" on a top effect
    // count as unknown.
    for (const auto& [key, member] : value.items()) {
      const bool known =
          std::find(std::begin(EFFECT_KEYS), std::end(EFFECT_KEYS), key) != std::end(EFFECT_KEYS);
      if (!known || (!named && key == "name") || (named && key == "offset")) {
        reader.Error(path, "unknown key " + protocol::JsonReader::Quote(key));
      }
    }
    if (named && reader.Read("name", effect.name, true) && effect.name.empty()) {
      reader.Error(reader.PathOf("name"), "must not be empty");
    }
    std::string spriteName;
    if (reader.Read("sprite", spriteName, true)) {
      // Only fetches the loader. An empty source, or an empty loader returned for the name, ends
      // in the same error, so an accepted effect has a loader that can be called.
      effect.sprite = sprites_ ? sprites_(spriteName) : SpriteLoader{};
      if (!effect.sprite) {
        reader.Error(reader.PathOf("sprite"),
                     "unknown sprite " + protocol::JsonReader::Quote(spriteName));
      }
    }
    reader.Read("sorting_order", effect.sortingOrder);
    // The test for named comes before Pair, so a top effect's offset, already reported as an
    // unknown key, gets no second error.
    if (const nlohmann::json* offset = Member(value, "offset");
        offset != nullptr && !named && !Pair(*offset, effect.offset)) {
      reader.Error(reader.PathOf("offset"), "must be [x, y]");
    }
    Bool(value, reader, "grows_with_charge", effect.growsWithCharge);

    engine::ParticleSystem::MainModule& main = effect.main;
    // The range test runs only on a value that was read; a default is not checked.
    if (reader.Read("duration", main.duration) && main.duration <= 0.0f) {
      reader.Error(reader.PathOf("duration"), "must be above 0");
    }
    Bool(value, reader, "looping", main.looping);
    Bool(value, reader, "play_on_awake", main.playOnAwake);
    MinMax(value, reader, "start_lifetime", main.startLifetime);
    MinMax(value, reader, "start_speed", main.startSpeed);
    MinMax(value, reader, "start_size", main.startSize);
    Colour(reader, "start_color", main.startColor);
    reader.Read("gravity_modifier", main.gravityModifier);
    std::string space;
    if (reader.Read("simulation_space", space)) {
      if (space == "Local") {
        main.simulationSpace = engine::SimulationSpace::Local;
      } else if (space == "World") {
        main.simulationSpace = engine::SimulationSpace::World;
      } else {
        reader.Error(reader.PathOf("simulation_space"),
                     "must be \"Local\" or \"World\", not " + protocol::JsonReader::Quote(space));
      }
    }
    // The limit holds for each system on its own, so an effect with children can keep more than
    // this alive in total.
    if (reader.Read("max_particles", main.maxParticles) &&
        (main.maxParticles < 1 || main.maxParticles > MAX_PARTICLES)) {
      reader.Error(reader.PathOf("max_particles"), "must be 1 to " + std::to_string(MAX_PARTICLES));
    }

    reader.Read("rate_over_time", effect.emission.rateOverTime);
    if (const nlohmann::json* bursts = reader.Array("bursts")) {
      for (std::size_t i = 0; i < bursts->size(); ++i) {
        protocol::JsonReader burst((*bursts)[i], reader.PathOf("bursts", i), file_, result_);
        // A burst must state its count, while a missing time keeps the default of ParticleBurst.
        engine::ParticleBurst b;
        burst.Read("time", b.time);
        burst.Read("count", b.count, true);
        burst.RejectUnknownKeys();
        effect.emission.bursts.push_back(b);
      }
    }
    if (const nlohmann::json* shapeValue = Member(value, "shape")) {
      protocol::JsonReader shape(*shapeValue, reader.PathOf("shape"), file_, result_);
      shape.Read("direction", effect.shape.direction);
      shape.Read("angle", effect.shape.angle);
      shape.Read("radius", effect.shape.radius);
      shape.RejectUnknownKeys();
    }
    if (const nlohmann::json* keys = reader.Array("color_over_lifetime")) {
      // An empty list leaves the module off, the same as leaving the key out.
      effect.colorOverLifetime.enabled = !keys->empty();
      for (std::size_t i = 0; i < keys->size(); ++i) {
        protocol::JsonReader key((*keys)[i], reader.PathOf("color_over_lifetime", i), file_,
                                 result_);
        engine::ColorKey k;
        key.Read("time", k.time, true);
        Colour(key, "color", k.color, true);
        key.RejectUnknownKeys();
        effect.colorOverLifetime.keys.push_back(k);
      }
    }
    if (const nlohmann::json* keys = reader.Array("size_over_lifetime")) {
      effect.sizeOverLifetime.enabled = !keys->empty();
      for (std::size_t i = 0; i < keys->size(); ++i) {
        const nlohmann::json& k = (*keys)[i];
        float t = 0.0f;
        float size = 0.0f;
        // A bad key is reported and skipped so that the remaining keys are still checked in the
        // same load.
        if (!k.is_array() || k.size() != 2 || !FloatOf(k[0], t) || !FloatOf(k[1], size)) {
          reader.Error(reader.PathOf("size_over_lifetime", i), "must be [time, size]");
          continue;
        }
        effect.sizeOverLifetime.size.AddKey(t, size);
      }
    }
    if (const nlohmann::json* children = reader.Array("children")) {
      for (std::size_t i = 0; i < children->size(); ++i) {
        EffectRecipe child;
        // A failed child is dropped, and the errors it added make the comparison below fail for
        // its parent too, so no effect is accepted with a child missing.
        if (ParseEffect((*children)[i], reader.PathOf("children", i), false, child)) {
          effect.children.push_back(std::move(child));
        }
      }
    }
    return result_.errors.size() == errorsBefore;
  }

  // The most particles one system of an effect may keep alive.
  static constexpr int MAX_PARTICLES = 1000;

  std::string file_;
  // Held by reference, as is the result: both must outlive the parser, which lives only for one
  // document.
  const ParticleTemplates::SpriteSource& sprites_;
  protocol::DataLoadResult& result_;
  // Names of accepted effects, used both to find duplicates and to check the three lists.
  std::set<std::string> names_;
};

// Builds one system of an effect, with its children, under parent.
engine::GameObject& Build(const EffectRecipe& recipe, const std::string& name, engine::Scene& scene,
                          engine::Transform* parent) {
  // The name is passed in because child recipes have none. The first child of "particle/jump"
  // becomes "particle/jump/0", and that child's second child "particle/jump/0/1".
  engine::GameObject& object = scene.CreateObject(name, parent);
  object.transform().SetLocalPosition({recipe.offset.x, recipe.offset.y, 0.0f});
  auto& ps = object.AddComponent<engine::ParticleSystem>();
  ps.main = recipe.main;
  ps.emission = recipe.emission;
  ps.shape = recipe.shape;
  ps.colorOverLifetime = recipe.colorOverLifetime;
  ps.sizeOverLifetime = recipe.sizeOverLifetime;
  ps.SetSortingOrder(recipe.sortingOrder);
  if (recipe.sprite) {
    // The loader runs on each build, not while the document is read.
    ps.SetSprite(recipe.sprite());
  }
  if (recipe.growsWithCharge) {
    // The script gets a pointer to the system on its own object.
    object.AddComponent<ChargeParticleScript>().ps = &ps;
  }
  for (std::size_t i = 0; i < recipe.children.size(); ++i) {
    // Children hang under this object's transform, so their offsets are relative to it.
    Build(recipe.children[i], name + "/" + std::to_string(i), scene, &object.transform());
  }
  return object;
}

// Keeps the order and any repeats of the list. at() would throw for a missing name, but Names has
// already reported such names, and this runs only after an error-free parse.
std::vector<engine::TemplateOf<engine::ParticleSystem>> Resolve(
    const std::vector<std::string>& names,
    const std::map<std::string, const engine::Template*>& registered) {
  std::vector<engine::TemplateOf<engine::ParticleSystem>> out;
  for (const std::string& name : names) {
    out.emplace_back(registered.at(name));
  }
  return out;
}

// Parses the effects, then registers their templates and fills the lists when nothing is wrong.
protocol::JsonReader::DocumentReader ReadEffects(const ParticleTemplates::SpriteSource& sprites,
                                                 engine::AssetRegistry& assets,
                                                 ParticlesSO& particlesSO) {
  // Captures its three arguments by reference, so the returned reader must be used while they
  // still live; Load and LoadFile both use it within the same call.
  return [&sprites, &assets, &particlesSO](const nlohmann::json& document, const std::string& file,
                                           protocol::DataLoadResult& result) {
    ParticlesParser parser(file, sprites, result);
    parser.ParseDocument(document);
    for (std::size_t i = 0; i < parser.effects.size(); ++i) {
      // Tested before the first template is created, since a clash found halfway would leave part
      // of the document registered.
      if (assets.Find<engine::Template>(parser.effects[i].name) != nullptr) {
        result.errors.push_back(
            file + ": effects[" + std::to_string(i) + "].name: a template named " +
            protocol::JsonReader::Quote(parser.effects[i].name) + " exists already");
      }
    }
    // The dividing point: every check comes before it and every change to the registry or the
    // ParticlesSO after it.
    if (!result.ok()) {
      return;
    }
    std::map<std::string, const engine::Template*> registered;
    for (EffectRecipe& effect : parser.effects) {
      // The template outlives the parser, so its recipe moves to shared storage. The pointer also
      // keeps the lambda copyable, as std::function requires, and const means that every instance
      // is built from the same unchanged data.
      auto recipe = std::make_shared<const EffectRecipe>(std::move(effect));
      const std::string name = recipe->name;
      registered[name] = &assets.Create<engine::Template>(
          name,
          engine::Template::Recipe(
              [recipe](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
                return Build(*recipe, recipe->name, scene, parent);
              }));
    }
    // Each list is replaced whole, so one that the document leaves out ends up empty and does not
    // keep earlier entries.
    particlesSO.jumpDustCloudParticles = Resolve(parser.jumpDustCloud, registered);
    particlesSO.landParticles = Resolve(parser.land, registered);
    particlesSO.scoreParticles = Resolve(parser.score, registered);
  };
}

}  // namespace

protocol::DataLoadResult ParticleTemplates::Load(std::string_view text, std::string_view file,
                                                 const SpriteSource& sprites,
                                                 engine::AssetRegistry& assets,
                                                 ParticlesSO& particlesSO) {
  return protocol::JsonReader::Load(text, file, ReadEffects(sprites, assets, particlesSO));
}

protocol::DataLoadResult ParticleTemplates::LoadFile(const std::filesystem::path& path,
                                                     const SpriteSource& sprites,
                                                     engine::AssetRegistry& assets,
                                                     ParticlesSO& particlesSO) {
  return protocol::JsonReader::LoadFile(path, ReadEffects(sprites, assets, particlesSO));
}

}  // namespace game
