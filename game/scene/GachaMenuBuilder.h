#pragma once

namespace engine {
class AssetRegistry;
class Transform;
}  // namespace engine

namespace game {

class DynamicPoolSO;
class GachaMenu;
class PlayerPrefSO;
class SkinCollection;
class SpriteManifest;
struct MenuArt;
struct SceneChannels;

// The gacha menu of the scene: its layout, the tile recipe, the preview character dressed from
// its own sprite library (the character's parts as menu pictures, one label per skin), and the
// wiring of its buttons and of the refresh-player-info channel. The menu's id, sounds and back
// key are the menu builder's, as for every menu.
class GachaMenuBuilder {
 public:
  struct Inputs {
    engine::AssetRegistry* assets = nullptr;
    const SceneChannels* channels = nullptr;
    const SpriteManifest* manifest = nullptr;
    PlayerPrefSO* playerPrefs = nullptr;
    const SkinCollection* skins = nullptr;
    DynamicPoolSO* pool = nullptr;
  };

  // Call inside a Scene::Batch, with ImageLoader attached to the scene's sprites.
  static GachaMenu& Build(engine::Transform& canvas, const MenuArt& art, const Inputs& in);
};

}  // namespace game
