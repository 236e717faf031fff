/*
 * Builds the gacha menu under the given canvas, fills in the data and channels it works with, and
 * connects its buttons. The menu is laid out first, because the later steps write to the parts it
 * holds. The preview character takes its layout and pictures from the manifest, while the skin
 * tiles come from a template whose recipe runs later, whenever a tile is made. The click handlers
 * refer to the menu or tile they act on and keep no copy of it.
 */
#include "game/scene/GachaMenuBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/AssetRegistry.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteLibraryAsset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/UiText.h"
#include "game/ads/VideoAdsButton.h"
#include "game/audio/AudioSO.h"
#include "game/levels/ManifestSprite.h"
#include "game/levels/SpriteManifest.h"
#include "game/scene/SceneChannels.h"
#include "game/scene/SceneWiring.h"
#include "game/skins/GachaItem.h"
#include "game/skins/GachaMenu.h"
#include "game/skins/ImageLoader.h"
#include "game/skins/PlayerSkin.h"
#include "game/ui/MenuArt.h"
#include "game/ui/localization/LocaleText.h"

namespace game {
namespace {

// The sound of sounds.json each highlight of a spin plays.
constexpr const char* HIGHLIGHT_SOUND = "gacha_highlight";

bool IsPart(const ManifestSprite& s) {
  return s.kind == "character_part";
}

// The character's parts in draw order, placed as the first skin of each category has them (every
// skin shares the rig's sizes and pivots).
std::vector<GachaMenu::PreviewPart> PreviewParts(const SpriteManifest& manifest) {
  // Each part is paired with its draw order for the sort alone; the order is dropped from the
  // result.
  std::vector<std::pair<int, GachaMenu::PreviewPart>> ordered;
  for (const std::string& category : manifest.partCategories()) {
    const auto& sprites = manifest.sprites();
    const auto first = std::find_if(sprites.begin(), sprites.end(), [&](const ManifestSprite& s) {
      return IsPart(s) && s.category == category;
    });
    // A category without a character part in the manifest is left out of the preview and is no
    // error.
    if (first != sprites.end()) {
      ordered.push_back({first->order, {category, first->size, first->pivot, first->offset}});
    }
  }
  // The sort is stable so that parts with equal order keep the sequence of partCategories().
  // Categories A, B, C with orders 2, 0, 2 come out as B, A, C.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<GachaMenu::PreviewPart> parts;
  for (auto& [order, part] : ordered) {
    parts.push_back(std::move(part));
  }
  return parts;
}

// Gives the labels under object the font of the current script whenever they show.
void StyleByScript(engine::GameObject* object, const engine::FontRegistry* fonts) {
  if (object == nullptr || fonts == nullptr) {
    return;
  }
  std::vector<engine::UiText*> labels;
  object->GetComponentsInChildren<engine::UiText>(labels, true);
  for (engine::UiText* label : labels) {
    LocaleText::Attach(*label, *fonts);
  }
}

}  // namespace

// The assets, channels, manifest and spin, close and video buttons are used without a null check,
// so they must exist. The player record, the skins and the pool are just handed on as pointers and
// have to stay alive as long as the menu uses them.
GachaMenu& GachaMenuBuilder::Build(engine::Transform& canvas, const MenuArt& art,
                                   const Inputs& in) {
  const SceneChannels& channels = *in.channels;
  engine::AssetRegistry& assets = *in.assets;
  GachaMenu& menu = GachaMenu::Build(canvas, art, PreviewParts(*in.manifest));
  menu.playerPrefSO = in.playerPrefs;
  menu.skinCollection = in.skins;
  menu.dynamicPoolSO = in.pool;
  // This is null when no sound of that name was registered, as happens when the game runs without
  // an audio system and sounds.json is not read.
  menu.gachaAudioSO = assets.Find<AudioSO>(HIGHLIGHT_SOUND);
  menu.networkSaveMeEvent = channels.networkSaveMeEvent;
  menu.refreshPlayerInfoEvent = channels.refreshPlayerInfoEvent;
  menu.playAudioSfxGameEvent = channels.playSfxEvent;

  // The preview wears the skins as menu pictures, sharp at the menu's size.
  auto& library = assets.Create<engine::SpriteLibraryAsset>("CharacterPreviewLibrary");
  for (const ManifestSprite& s : in.manifest->sprites()) {
    if (IsPart(s)) {
      library.AddCategoryLabel(ImageLoader::LoadSprite(s.file), s.category, s.label);
    }
  }
  menu.playerSkin->gameObject().AddComponent<engine::SpriteLibrary>().SetSpriteLibraryAsset(
      &library);
  menu.playerSkin->playerPrefSO = in.playerPrefs;
  menu.playerSkin->skinCollection = in.skins;

  // The tile recipe runs after Build has returned, when art and in may be gone. It therefore
  // captures a copy of the menu art and the bare pointers by value, and never the two references.
  const MenuArt tileArt = art;
  PlayerPrefSO* prefs = in.playerPrefs;
  BoolGameEvent* save = channels.networkSaveMeEvent;
  GameEvent* refresh = channels.refreshPlayerInfoEvent;
  menu.gachaItemPrefab = &assets.Create<engine::Template>(
      "GachaItem",
      [tileArt, prefs, save, refresh](engine::Scene& scene,
                                      engine::Transform* parent) -> engine::GameObject& {
        GachaItem& item = GachaItem::Build(*parent, tileArt);
        // Tiles are made after the menus' labels got their script fonts: the "NEW!" tag takes
        // the language's font itself each time it shows.
        StyleByScript(item.newBadge, scene.engine().Find<engine::FontRegistry>());
        item.playerPrefSO = prefs;
        item.networkSaveMeEvent = save;
        item.refreshPlayerInfoEvent = refresh;
        // The handler refers to the tile its own button belongs to, so a click acts on that tile
        // and not on the one made last.
        item.button->onClick.Add([&item] { item.OnSkinClick(); });
        return item.gameObject();
      });

  menu.spinGachaButton->onClick.Add([&menu] { menu.OnSpinGachaClick(); });
  menu.closeButton->onClick.Add([&menu] { menu.CloseMenu(); });
  VideoAdsButton& video = *menu.videoAdsButton;
  // The video component and the Button have to sit on the same object, as the click handler is
  // added to the Button found beside it.
  video.gameObject().GetComponent<engine::Button>()->onClick.Add([&video] { video.ShowAds(); });
  Answer(menu.gameObject(), channels.refreshPlayerInfoEvent, &menu, &GachaMenu::UpdatePlayerInfo);
  return menu;
}

}  // namespace game
