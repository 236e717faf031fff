/*
 * Builds the character's animation assets from the manifest and fills its sprite library skin by
 * skin. Build gathers the parts first, because each clip must key all of them, then makes one clip
 * per state and joins the states in a controller. The library and the controller are created in
 * the asset registry and the rig keeps pointers to them. AddSkin can be called only on a built
 * rig, since it checks the skin list and writes to the library that Build set.
 */
#include "game/scene/CharacterRig.h"

#include <algorithm>

#include "engine/core/AssetRegistry.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SpriteLibraryAsset.h"
#include "game/levels/SpriteManifest.h"
#include "game/scene/ArtLoader.h"

namespace game {
namespace {

using engine::AnimatedProperty;
using engine::AnimationCurve;

// How long the pose changes take, in seconds.
constexpr float CROUCH_SECONDS = 0.15f;
constexpr float TAKE_OFF_SECONDS = 0.08f;
constexpr float RECOVER_SECONDS = 0.3f;

// With no pose, or a pose that does not name this part, the default PartPose is returned; the
// clips use it as the resting pose.
PartPose PoseOf(const SpriteManifest::Pose* pose, const std::string& category) {
  if (pose == nullptr) {
    return {};
  }
  const auto it = pose->find(category);
  return it != pose->end() ? it->second : PartPose{};
}

// Every part is keyed in every clip: a clip writes only what it keys, so a part left out would
// keep the previous state's pose.
void Key(engine::AnimationClip& clip, const CharacterRig::Part& part, const PartPose& from,
         const PartPose& to, float seconds) {
  const std::string path = std::string(CharacterRig::AVATAR_NAME) + "/" + part.category;
  // With 0 seconds both keys would fall on the same time, so the curve becomes a constant at the
  // target value.
  auto curve = [&](float a, float b) {
    return seconds > 0.0f ? AnimationCurve::Linear(0.0f, a, seconds, b)
                          : AnimationCurve::Constant(b);
  };
  // Moves are relative to the resting place: rest.x 0.5 with move.x -0.25 is keyed as 0.25. The
  // rotation has no resting value to add.
  clip.SetCurve(path, AnimatedProperty::PositionX,
                curve(part.rest.x + from.move.x, part.rest.x + to.move.x));
  clip.SetCurve(path, AnimatedProperty::PositionY,
                curve(part.rest.y + from.move.y, part.rest.y + to.move.y));
  clip.SetCurve(path, AnimatedProperty::Rotation, curve(from.rotation, to.rotation));
}

}  // namespace

CharacterRig CharacterRig::Build(engine::AssetRegistry& assets, ArtLoader& art) {
  const SpriteManifest& manifest = art.manifest();
  CharacterRig rig;
  rig.skins = manifest.SkinLabels();
  for (const std::string& category : manifest.partCategories()) {
    Part part;
    part.category = category;
    const auto& sprites = manifest.sprites();
    // Order and resting place come from the category's first part sprite, whatever its skin, so
    // all skins share one layout. A category without sprites keeps the defaults.
    const auto first = std::find_if(sprites.begin(), sprites.end(), [&](const ManifestSprite& s) {
      return s.kind == "character_part" && s.category == category;
    });
    if (first != sprites.end()) {
      part.order = first->order;
      part.rest = first->offset;
    }
    rig.parts.push_back(part);
  }

  rig.library = &assets.Create<engine::SpriteLibraryAsset>("CharacterSpriteLibrary");

  const SpriteManifest::Pose* crouch = manifest.FindPose(PREPARE_JUMP);
  const SpriteManifest::Pose* flight = manifest.FindPose(JUMP);
  const SpriteManifest::Pose* landing = manifest.FindPose(LAND);
  const SpriteManifest::Pose* fallen = manifest.FindPose(DEAD);
  auto clip = [&](std::string_view state, const SpriteManifest::Pose* from,
                  const SpriteManifest::Pose* to, float seconds) {
    auto& c = assets.Create<engine::AnimationClip>("CharacterClip/" + std::string(state));
    for (const Part& part : rig.parts) {
      Key(c, part, PoseOf(from, part.category), PoseOf(to, part.category), seconds);
    }
    // No clip is shorter than 0.1 seconds. This lengthens the constant clips and also the
    // take-off, whose curves end at 0.08; the crouch stays at 0.15 and the landing at 0.3.
    c.SetLength(std::max(seconds, 0.1f));
    return &c;
  };
  const engine::AnimationClip* idle = clip(IDLE, nullptr, nullptr, 0.0f);
  const engine::AnimationClip* prepare = clip(PREPARE_JUMP, nullptr, crouch, CROUCH_SECONDS);
  // Jump starts from the pose in which PrepareJump ends, and Land ends in the resting pose that
  // Idle holds, so neither change makes the parts leap.
  const engine::AnimationClip* jump = clip(JUMP, crouch, flight, TAKE_OFF_SECONDS);
  const engine::AnimationClip* land = clip(LAND, landing, nullptr, RECOVER_SECONDS);
  const engine::AnimationClip* dead = clip(DEAD, nullptr, fallen, 0.0f);

  auto& controller = assets.Create<engine::AnimatorController>("CharacterAnimator");
  controller.AddTrigger(PREPARE_JUMP);
  controller.AddTrigger(JUMP);
  controller.AddTrigger(LAND);
  // Starts true, since a false value would meet the condition that leads from Idle to Dead.
  controller.AddBool("IsAlive", true);
  controller.AddState(IDLE, idle);
  controller.AddState(PREPARE_JUMP, prepare);
  controller.AddState(JUMP, jump);
  controller.AddState(LAND, land);
  controller.AddState(DEAD, dead);
  controller.SetDefaultState(IDLE);
  // The triggers move on from wherever the character is (a charge may begin while the landing
  // still recovers); a death only from a living state, so Dead is not entered again each frame.
  controller.AddAnyStateTransition(PREPARE_JUMP).WhenTrigger(PREPARE_JUMP);
  controller.AddAnyStateTransition(JUMP).WhenTrigger(JUMP);
  controller.AddAnyStateTransition(LAND).WhenTrigger(LAND);
  controller.AddTransition(LAND, IDLE).AfterExitTime(1.0f);
  for (std::string_view alive : {IDLE, PREPARE_JUMP, JUMP, LAND}) {
    controller.AddTransition(alive, DEAD).WhenFalse("IsAlive");
  }
  controller.AddTransition(DEAD, IDLE).WhenTrue("IsAlive");
  rig.controller = &controller;
  return rig;
}

// An unknown label is refused before anything is loaded, and a label already in the added list
// returns early, so its parts are not filed in the library twice.
bool CharacterRig::AddSkin(ArtLoader& art, std::string_view label) {
  if (std::find(skins.begin(), skins.end(), label) == skins.end()) {
    return false;
  }
  if (std::find(added.begin(), added.end(), label) != added.end()) {
    return true;
  }
  for (const ManifestSprite& s : art.manifest().sprites()) {
    if (s.kind == "character_part" && s.label == label) {
      library->AddCategoryLabel(art.WorldSprite(s), s.category, s.label);
    }
  }
  added.emplace_back(label);
  return true;
}

}  // namespace game
