#pragma once

#include <map>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class SpriteResolver;
}  // namespace engine

namespace game {

class PlayerPrefSO;
class SkinCollection;
struct SkinModel;

// Dresses one character in the skin the local record wears: every sprite resolver of the listed
// body parts and their children (hidden ones too) keeps its category and takes the skin's name as
// label. The resolvers are gathered on the first UpdateSkin and reused; one that already shows the
// label is left alone, so a refresh with the same skin changes nothing. A record whose skin id
// names no skin wears skin DEFAULT_SKIN_ID, with a warning; the record itself is not changed.
class PlayerSkin : public engine::Component {
 public:
  // The skin every new record owns and wears.
  static constexpr int DEFAULT_SKIN_ID = 1;

  const PlayerPrefSO* playerPrefSO = nullptr;
  const SkinCollection* skinCollection = nullptr;
  // The parts whose resolvers follow the skin, each with its children.
  std::vector<engine::GameObject*> bodiesWithSkins;

  void UpdateSkin();

  // The skin whose name every gathered resolver shows; null before the first UpdateSkin or while
  // the parts show different labels.
  const SkinModel* WornSkin() const;

 private:
  const SkinModel* SkinToWear() const;

  // Every resolver of each entry of bodiesWithSkins, in the order found.
  std::map<const engine::GameObject*, std::vector<engine::SpriteResolver*>> skins;
  bool gathered = false;
};

}  // namespace game
