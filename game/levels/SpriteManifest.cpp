/*
 * Builds a SpriteManifest from the art manifest: pictures, layer orders, the character rig's
 * parts, its capsule and its key poses. Load and LoadFile obtain the document and pass it to
 * FromDocument, where ManifestParser fills the members of a new manifest and reports mistakes into
 * the shared result. Pictures are parsed before the rig, because the rig's parts are checked
 * against them, and the parts before the poses, which may name those parts alone. If the parse
 * adds an error, the whole manifest is dropped. The lookup methods then work on a manifest whose
 * contents have been checked.
 */
#include "game/levels/SpriteManifest.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include <nlohmann/json.hpp>

#include "protocol/JsonReader.h"

namespace game {
namespace {

using nlohmann::json;

// A JSON pair of finite numbers, [x, y].
bool ReadVector(const protocol::JsonReader& reader, const json& object, std::string_view key,
                engine::Vector2& out, bool required) {
  // Looks the key up in object itself and uses reader for paths and errors, so the two must
  // describe the same JSON value.
  const auto it = object.find(std::string(key));
  if (it == object.end()) {
    if (required) {
      reader.Error(reader.PathOf(key), "missing");
    }
    return false;
  }
  const json& value = *it;
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
    reader.Error(reader.PathOf(key), "must be a pair of numbers [x, y]");
    return false;
  }
  const float x = value[0].get<float>();
  const float y = value[1].get<float>();
  // Catches a number such as 1e39, which is valid JSON but beyond the largest float, about 3.4e38.
  // Like the other failures it returns before out is written, so the caller's default survives.
  if (!std::isfinite(x) || !std::isfinite(y)) {
    reader.Error(reader.PathOf(key), "must be finite");
    return false;
  }
  out = {x, y};
  return true;
}

// Writes into containers owned by the caller and keeps going after a mistake, so what it has
// filled is usable only if no error was added. It does not call RejectUnknownKeys, so it makes no
// check of its own for extra keys.
class ManifestParser {
 public:
  ManifestParser(std::string file, std::filesystem::path assetDir, protocol::DataLoadResult& result)
      : file_(std::move(file)), assetDir_(std::move(assetDir)), result_(result) {}

  void Parse(const json& document, std::vector<ManifestSprite>& sprites,
             std::map<std::string, int, std::less<>>& orders, std::vector<std::string>& parts,
             engine::Vector2& capsuleSize, engine::Vector2& capsuleOffset,
             std::map<std::string, SpriteManifest::Pose, std::less<>>& poses) {
    protocol::JsonReader root(document, {}, file_, result_);
    if (!root.isObject()) {
      return;
    }
    // An absent, mistyped or empty section is one error. The rig is still parsed afterwards, and
    // its parts are then reported as having no picture too.
    const auto spritesIt = document.find("sprites");
    if (spritesIt == document.end() || !spritesIt->is_object() || spritesIt->empty()) {
      root.Error("sprites", "must be an object naming at least one picture");
    } else {
      // The JSON library keeps object keys unique and sorted, so the pictures arrive in name order
      // and not in file order. SkinLabels takes its order from this.
      for (const auto& [name, entry] : spritesIt->items()) {
        if (auto sprite = ParseSprite(name, entry)) {
          sprites.push_back(std::move(*sprite));
        }
      }
    }
    // Layers are optional. Without them the map stays empty and SortingOrder answers 0.
    if (const auto layers = document.find("layers"); layers != document.end()) {
      ParseLayers(*layers, orders);
    }
    const auto rig = document.find("character_rig");
    if (rig == document.end()) {
      root.Error("character_rig", "missing");
    } else {
      // Comes after the pictures because it searches them. A part whose only picture was rejected
      // above is reported a second time here, as a part without a picture.
      ParseRig(*rig, sprites, parts, capsuleSize, capsuleOffset, poses);
    }
  }

 private:
  // Returns nothing when the entry has a mistake, after reading the rest of it so that its other
  // mistakes are reported as well.
  std::optional<ManifestSprite> ParseSprite(const std::string& name, const json& entry) {
    const std::string path = "sprites." + name;
    protocol::JsonReader reader(entry, path, file_, result_);
    if (!reader.isObject()) {
      return std::nullopt;
    }
    // Remembers the error count because the result is shared: testing it for any error would also
    // reject this picture for the faults of an earlier one.
    const std::size_t errorsBefore = result_.errors.size();
    ManifestSprite sprite;
    sprite.name = name;
    reader.Read("kind", sprite.kind, true);
    if (reader.Read("file", sprite.file, true)) {
      std::error_code error;
      // The overload with an error code does not throw. A path that cannot be examined gives false
      // and is reported like a missing file.
      if (!std::filesystem::is_regular_file(assetDir_ / sprite.file, error)) {
        reader.Error(reader.PathOf("file"),
                     "no such file " + protocol::JsonReader::Quote(sprite.file));
      }
    }
    const bool sized = ReadVector(reader, entry, "size", sprite.size, true);
    // Zero is refused as well as negative sizes, since the width is a divisor below.
    if (sized && !(sprite.size.x > 0.0f && sprite.size.y > 0.0f)) {
      reader.Error(reader.PathOf("size"), "must be positive");
    }
    engine::Vector2 reference;
    // Only the widths set the scale: a reference 400 pixels wide drawn 2 units wide gives 400 / 2
    // = 200 pixels per unit. Without reference_pixels the default of 100 stays. The division is
    // skipped when the size is missing or its width is not positive, which has already been
    // reported.
    if (ReadVector(reader, entry, "reference_pixels", reference, false)) {
      if (!(reference.x > 0.0f && reference.y > 0.0f)) {
        reader.Error(reader.PathOf("reference_pixels"), "must be positive");
      } else if (sized && sprite.size.x > 0.0f) {
        sprite.pixelsPerUnit = reference.x / sprite.size.x;
      }
    }
    engine::Vector2 pivot{0.5f, 0.5f};
    if (ReadVector(reader, entry, "pivot", pivot, true)) {
      // Turns the manifest's downward y into the engine's upward y: [0.5, 0.9], near the bottom
      // edge, becomes (0.5, 0.1).
      sprite.pivot = {pivot.x, 1.0f - pivot.y};
    }
    // The two kinds with fields of their own. Any other kind is accepted and keeps the defaults
    // for the collider and part fields.
    if (sprite.kind == "building") {
      ParseCollider(reader, entry, sprite);
    } else if (sprite.kind == "character_part") {
      reader.Read("category", sprite.category, true);
      reader.Read("label", sprite.label, true);
      ReadVector(reader, entry, "offset", sprite.offset, true);
      reader.Read("order", sprite.order, true);
    }
    // Slicing is optional, but a slice that is present must give its four insets; a missing one is
    // an error and not a zero.
    if (const auto slice = entry.find("slice"); slice != entry.end()) {
      protocol::JsonReader insets(*slice, reader.PathOf("slice"), file_, result_);
      ManifestSprite::Slice s;
      insets.Read("left", s.left, true);
      insets.Read("top", s.top, true);
      insets.Read("right", s.right, true);
      insets.Read("bottom", s.bottom, true);
      sprite.slice = s;
    }
    if (result_.errors.size() != errorsBefore) {
      return std::nullopt;
    }
    return sprite;
  }

  // A building must have a collider, because its top edge is the roof. One that is present but not
  // an object is reported as missing too.
  void ParseCollider(const protocol::JsonReader& reader, const json& entry,
                     ManifestSprite& sprite) {
    const auto collider = entry.find("collider");
    if (collider == entry.end() || !collider->is_object()) {
      reader.Error(reader.PathOf("collider"), "missing");
      return;
    }
    protocol::JsonReader box(*collider, reader.PathOf("collider"), file_, result_);
    if (ReadVector(box, *collider, "size", sprite.colliderSize, true) &&
        !(sprite.colliderSize.x > 0.0f && sprite.colliderSize.y > 0.0f)) {
      box.Error(box.PathOf("size"), "must be positive");
    }
    // Stored as read: unlike the picture's pivot, this offset is already measured with y upward,
    // so it must not be flipped.
    ReadVector(box, *collider, "offset", sprite.colliderOffset, true);
  }

  void ParseLayers(const json& layers, std::map<std::string, int, std::less<>>& orders) {
    protocol::JsonReader reader(layers, "layers", file_, result_);
    if (!reader.isObject()) {
      return;
    }
    for (const auto& [name, layer] : layers.items()) {
      protocol::JsonReader fields(layer, reader.PathOf(name), file_, result_);
      int order = 0;
      // A layer without a valid order is an error and gets no entry.
      if (fields.Read("sorting_order", order, true)) {
        orders[name] = order;
      }
    }
  }

  void ParseRig(const json& rig, const std::vector<ManifestSprite>& sprites,
                std::vector<std::string>& parts, engine::Vector2& capsuleSize,
                engine::Vector2& capsuleOffset,
                std::map<std::string, SpriteManifest::Pose, std::less<>>& poses) {
    protocol::JsonReader reader(rig, "character_rig", file_, result_);
    if (!reader.isObject()) {
      return;
    }
    // Must be read before the poses, which are checked against this list. An empty list is
    // refused, as SkinLabels would otherwise count any label as a complete skin.
    reader.Read("categories", parts, true);
    if (parts.empty()) {
      reader.Error(reader.PathOf("categories"), "must list at least one part");
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
      // One picture of any label is enough here. Whether a particular skin covers the parts is
      // decided later, in SkinLabels.
      const bool drawn = std::any_of(sprites.begin(), sprites.end(), [&](const ManifestSprite& s) {
        return s.kind == "character_part" && s.category == parts[i];
      });
      if (!drawn) {
        reader.Error(reader.PathOf("categories", i),
                     "no picture for part " + protocol::JsonReader::Quote(parts[i]));
      }
    }
    // The capsule may be left out, which keeps the values the manifest started with. When it is
    // given, its size is required and its offset is not.
    if (const auto capsule = rig.find("suggested_capsule"); capsule != rig.end()) {
      protocol::JsonReader fields(*capsule, reader.PathOf("suggested_capsule"), file_, result_);
      if (fields.isObject()) {
        ReadVector(fields, *capsule, "size", capsuleSize, true);
        ReadVector(fields, *capsule, "offset", capsuleOffset, false);
      }
    }
    const auto posesIt = rig.find("poses");
    if (posesIt == rig.end() || !posesIt->is_object()) {
      reader.Error(reader.PathOf("poses"), "must be an object of key poses");
      return;
    }
    for (const auto& [state, pose] : posesIt->items()) {
      protocol::JsonReader poseReader(pose, reader.PathOf("poses") + "." + state, file_, result_);
      if (!poseReader.isObject()) {
        continue;
      }
      SpriteManifest::Pose parsed;
      for (const auto& [part, values] : pose.items()) {
        // Stops a misspelt part name from becoming a pose entry that matches no part.
        if (std::find(parts.begin(), parts.end(), part) == parts.end()) {
          poseReader.Error(poseReader.PathOf(part), "not a part of the rig");
          continue;
        }
        protocol::JsonReader fields(values, poseReader.PathOf(part), file_, result_);
        // Rotation and move are both optional, so a part given as {} keeps PartPose's defaults. A
        // part the pose does not mention gets no entry at all, and readers of a pose must allow
        // for that.
        PartPose partPose;
        fields.Read("rotation", partPose.rotation);
        if (fields.isObject()) {
          ReadVector(fields, values, "move", partPose.move, false);
        }
        parsed[part] = partPose;
      }
      poses[state] = std::move(parsed);
    }
  }

  std::string file_;
  std::filesystem::path assetDir_;
  protocol::DataLoadResult& result_;
};

}  // namespace

std::optional<SpriteManifest> SpriteManifest::FromDocument(const json& document,
                                                           const std::string& file,
                                                           const std::filesystem::path& assetDir,
                                                           protocol::DataLoadResult& result) {
  // Counts the errors already present, so one result can collect several files and an earlier
  // file's mistakes do not reject this manifest.
  const std::size_t errorsBefore = result.errors.size();
  SpriteManifest manifest;
  ManifestParser(file, assetDir, result)
      .Parse(document, manifest.sprites_, manifest.sortingOrders_, manifest.partCategories_,
             manifest.capsuleSize_, manifest.capsuleOffset_, manifest.poses_);
  if (result.errors.size() != errorsBefore) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < manifest.sprites_.size(); ++i) {
    // Stores positions and not pointers, so the index stays right when the manifest is copied or
    // moved. It is built once the list is final, because later insertions or reordering would make
    // the positions wrong.
    manifest.index_.emplace(manifest.sprites_[i].name, i);
  }
  return manifest;
}

std::optional<SpriteManifest> SpriteManifest::Load(std::string_view text, std::string_view file,
                                                   const std::filesystem::path& assetDir,
                                                   protocol::DataLoadResult& result) {
  // Stays empty if the callback is not run or the document has mistakes, so the caller sees one
  // kind of failure and finds the reasons in result. The callback captures locals by reference and
  // must run before Parse returns.
  std::optional<SpriteManifest> manifest;
  protocol::JsonReader::Parse(
      text, file, result,
      [&](const json& document, const std::string& name, protocol::DataLoadResult& found) {
        manifest = FromDocument(document, name, assetDir, found);
      });
  return manifest;
}

std::optional<SpriteManifest> SpriteManifest::LoadFile(const std::filesystem::path& path,
                                                       const std::filesystem::path& assetDir,
                                                       protocol::DataLoadResult& result) {
  std::optional<SpriteManifest> manifest;
  protocol::JsonReader::ParseFile(
      path, result,
      [&](const json& document, const std::string& name, protocol::DataLoadResult& found) {
        manifest = FromDocument(document, name, assetDir, found);
      });
  return manifest;
}

// The pointer leads into the manifest's own list and must not be used after the manifest is gone.
// An unknown name gives null.
const ManifestSprite* SpriteManifest::Find(std::string_view name) const {
  const auto it = index_.find(name);
  return it != index_.end() ? &sprites_[it->second] : nullptr;
}

int SpriteManifest::SortingOrder(std::string_view layer) const {
  const auto it = sortingOrders_.find(layer);
  // An unknown layer gives 0, which a caller cannot tell from a layer whose order is 0.
  return it != sortingOrders_.end() ? it->second : 0;
}

// Lists the complete skins in the order their labels first appear among the pictures, without
// repeats. With the parts head and body, a label that has pictures for both is listed, and one
// with a head alone is not.
std::vector<std::string> SpriteManifest::SkinLabels() const {
  std::vector<std::string> labels;
  for (const ManifestSprite& s : sprites_) {
    if (s.kind != "character_part" ||
        std::find(labels.begin(), labels.end(), s.label) != labels.end()) {
      continue;
    }
    // A skin counts when it dresses every part of the rig.
    const bool complete =
        std::all_of(partCategories_.begin(), partCategories_.end(), [&](const std::string& part) {
          return std::any_of(sprites_.begin(), sprites_.end(), [&](const ManifestSprite& o) {
            return o.kind == "character_part" && o.category == part && o.label == s.label;
          });
        });
    if (complete) {
      labels.push_back(s.label);
    }
  }
  return labels;
}

// Null when the manifest has no pose for that state. Otherwise the pointer leads into the
// manifest, with the same lifetime as one from Find.
const SpriteManifest::Pose* SpriteManifest::FindPose(std::string_view state) const {
  const auto it = poses_.find(state);
  return it != poses_.end() ? &it->second : nullptr;
}

}  // namespace game
