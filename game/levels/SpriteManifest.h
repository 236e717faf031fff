#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Vector2.h"
#include "game/levels/ManifestSprite.h"
#include "game/levels/PartPose.h"
#include "protocol/DataLoadResult.h"

namespace game {

// The art manifest (assets/data/sprites.json): every picture with its size, pivot and, per kind,
// the building's box, the character part's place and the UI slice; the draw order of the world's
// layers; and the character rig (its parts in draw order, the suggested capsule and the key
// poses). Reading checks every field the game uses and that every picture's file exists.
class SpriteManifest {
 public:
  using Pose = std::map<std::string, PartPose, std::less<>>;

  // None, with errors naming the file and the field, when the document or an entry is wrong.
  static std::optional<SpriteManifest> Load(std::string_view text, std::string_view file,
                                            const std::filesystem::path& assetDir,
                                            protocol::DataLoadResult& result);
  static std::optional<SpriteManifest> LoadFile(const std::filesystem::path& path,
                                                const std::filesystem::path& assetDir,
                                                protocol::DataLoadResult& result);

  // Pictures in the manifest's order.
  const std::vector<ManifestSprite>& sprites() const { return sprites_; }
  const ManifestSprite* Find(std::string_view name) const;

  // The draw order of a world layer ("building", "flag", "character", "particle", "background",
  // "backdrop/Tree"); 0 for a layer the manifest does not name.
  int SortingOrder(std::string_view layer) const;

  // The character's parts, back to front, and the skins that dress every one of them.
  const std::vector<std::string>& partCategories() const { return partCategories_; }
  std::vector<std::string> SkinLabels() const;
  engine::Vector2 capsuleSize() const { return capsuleSize_; }
  engine::Vector2 capsuleOffset() const { return capsuleOffset_; }
  // The key pose of an animation state ("Idle", "PrepareJump", "Jump", "Land", "Dead"): the parts
  // it moves; parts it leaves out rest. Null for a state the manifest has no pose for.
  const Pose* FindPose(std::string_view state) const;

 private:
  static std::optional<SpriteManifest> FromDocument(const nlohmann::json& document,
                                                    const std::string& file,
                                                    const std::filesystem::path& assetDir,
                                                    protocol::DataLoadResult& result);

  std::vector<ManifestSprite> sprites_;
  std::map<std::string, std::size_t, std::less<>> index_;
  std::map<std::string, int, std::less<>> sortingOrders_;
  std::vector<std::string> partCategories_;
  engine::Vector2 capsuleSize_{0.6f, 1.2f};
  engine::Vector2 capsuleOffset_;
  std::map<std::string, Pose, std::less<>> poses_;
};

}  // namespace game
