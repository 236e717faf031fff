/*
 * Applies the skin chosen in the player's record to a character's sprite resolvers, and reads back
 * which skin they show. UpdateSkin gathers the resolvers once, asks SkinToWear for the skin and
 * relabels those that differ. WornSkin works from the resolvers' labels rather than the record, so
 * it reports what is displayed.
 */
#include "game/skins/PlayerSkin.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/SpriteResolver.h"
#include "engine/scene/GameObject.h"
#include "game/data/PlayerPrefSO.h"
#include "game/data/SkinCollection.h"

namespace game {

// Null means there is nothing to wear: a missing store or collection, or a collection without the
// default skin too. UpdateSkin then leaves the labels as they are.
const SkinModel* PlayerSkin::SkinToWear() const {
  if (playerPrefSO == nullptr || skinCollection == nullptr) {
    engine::Log::Error("PlayerSkin without its preference store or skin collection: " +
                       gameObject().name());
    return nullptr;
  }
  const int id = playerPrefSO->userModel().current_skin_id;
  if (const SkinModel* skin = skinCollection->Get(id)) {
    return skin;
  }
  engine::Log::Warning("No skin with id " + std::to_string(id) + ": wearing skin " +
                       std::to_string(DEFAULT_SKIN_ID));
  const SkinModel* fallback = skinCollection->Get(DEFAULT_SKIN_ID);
  if (fallback == nullptr) {
    engine::Log::Error("The skin collection has no skin " + std::to_string(DEFAULT_SKIN_ID));
  }
  return fallback;
}

void PlayerSkin::UpdateSkin() {
  // Runs once, before the skin is looked up, so the list is filled even when no skin is found. A
  // body added to bodiesWithSkins later has no entry and is skipped below.
  if (!gathered) {
    gathered = true;
    for (const engine::GameObject* body : bodiesWithSkins) {
      if (body != nullptr) {
        std::vector<engine::SpriteResolver*>& found = skins[body];
        body->GetComponentsInChildren(found, true);
      }
    }
  }
  const SkinModel* skin = SkinToWear();
  if (skin == nullptr) {
    return;
  }
  for (engine::GameObject* body : bodiesWithSkins) {
    const auto entry = body != nullptr ? skins.find(body) : skins.end();
    if (entry == skins.end()) {
      continue;
    }
    // A hidden part is shown for the change and hidden again, as it was.
    const bool wasActive = body->activeSelf();
    body->SetActive(true);
    for (engine::SpriteResolver* resolver : entry->second) {
      if (resolver->GetLabel() != skin->name) {
        resolver->SetCategoryAndLabel(resolver->GetCategory(), skin->name);
        resolver->ResolveSpriteToSpriteRenderer();
      }
    }
    body->SetActive(wasActive);
  }
}

// Stops at the first label that differs from the first one seen. If two skins share a name, the
// earlier one in the collection is returned.
const SkinModel* PlayerSkin::WornSkin() const {
  const std::string* label = nullptr;
  for (const auto& [body, resolvers] : skins) {
    for (const engine::SpriteResolver* resolver : resolvers) {
      if (label == nullptr) {
        label = &resolver->GetLabel();
      } else if (*label != resolver->GetLabel()) {
        return nullptr;
      }
    }
  }
  if (label == nullptr || skinCollection == nullptr) {
    return nullptr;
  }
  for (const SkinModel& skin : skinCollection->Array()) {
    if (skin.name == *label) {
      return &skin;
    }
  }
  return nullptr;
}

}  // namespace game
