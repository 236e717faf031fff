#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {
class AnimatorController;
class AssetRegistry;
class SpriteLibraryAsset;
}  // namespace engine

namespace game {

class ArtLoader;
class SpriteManifest;

// The character's rig from the art manifest: a sprite library with one category per body part
// and one label per skin, and an animator controller that poses the parts. The controller has
// the states Idle, PrepareJump, Jump, Land and Dead, the triggers "PrepareJump", "Jump" and
// "Land" and the boolean "IsAlive"; each state's clip moves the parts to the manifest's key pose
// for it (turn about the part's pivot and move from its resting place). The parts are children
// of the picture object AVATAR_NAME under the animated root, named after their category.
class CharacterRig {
 public:
  static constexpr std::string_view AVATAR_NAME = "Avatar";
  static constexpr std::string_view IDLE = "Idle";
  static constexpr std::string_view PREPARE_JUMP = "PrepareJump";
  static constexpr std::string_view JUMP = "Jump";
  static constexpr std::string_view LAND = "Land";
  static constexpr std::string_view DEAD = "Dead";

  // One part of the rig: its category, draw order within the character and resting place.
  struct Part {
    std::string category;
    int order = 0;
    engine::Vector2 rest;
  };

  // Registers the library (empty until skins are added) and the controller.
  static CharacterRig Build(engine::AssetRegistry& assets, ArtLoader& art);

  // Files the parts of one skin in the library, loading their pictures the first time; false
  // for a skin the manifest does not dress completely.
  bool AddSkin(ArtLoader& art, std::string_view label);

  engine::SpriteLibraryAsset* library = nullptr;
  engine::AnimatorController* controller = nullptr;
  // Back to front.
  std::vector<Part> parts;
  // Every skin the manifest dresses completely; the first is the default.
  std::vector<std::string> skins;
  // The skins filed in the library so far.
  std::vector<std::string> added;
};

}  // namespace game
