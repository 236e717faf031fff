/*
 * Runs one skin tile: it shows a SkinModel against the player's record and lets an owned skin be
 * put on. Build lays out a hidden tile with its stores and channels unset; Init then stores the
 * skin, and the colour, the button and the highlight follow from it and playerPrefSO. A tap goes
 * through OnSkinClick, which writes current_skin_id, saves the record and raises the events.
 * GachaMenu calls Init again on later updates and drives Highlight and SetIsInteractable itself
 * during a spin.
 */
#include "game/skins/GachaItem.h"

#include "engine/core/Log.h"
#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/BoolGameEvent.h"
#include "game/core/GameEvent.h"
#include "game/data/PlayerPrefSO.h"
#include "game/skins/ImageLoader.h"
#include "game/ui/MenuArt.h"
#include "game/ui/localization/UILocalization.h"

namespace game {
namespace {

using engine::Color;
using engine::UiImage;

constexpr const char* TILE_SPRITE = "sprites/ui/gacha_tile.svg";
constexpr const char* FRAME_SPRITE = "sprites/ui/gacha_frame.svg";
constexpr const char* GLOW_SPRITE = "sprites/ui/gacha_glow.svg";

// Nine-slice drawing is set only when there is a sprite to slice; an image without one keeps its
// type and border.
UiImage& Sliced(UiImage& image, float border) {
  if (image.sprite() != nullptr) {
    image.SetType(UiImage::Type::Sliced);
    image.SetBorder({border, border, border, border});
  }
  return image;
}

}  // namespace

// The skin must be stored first: Owned() reads skinModel, and both UpdateIsUnlocked and
// SetIsInteractable ask it.
void GachaItem::Init(const SkinModel& skin) {
  skinModel = skin;
  gameObject().SetName(NAME_PREFIX + std::to_string(skin.id));
  if (previewImage != nullptr) {
    previewImage->SetSprite(ImageLoader::LoadSprite(skin.image));
  }
  UpdateIsUnlocked();
  SetIsInteractable(true);
  // Without a store the worn id counts as 0. With current_skin_id 3, the tile of skin 3 lights up
  // and a tile reused for another skin loses its old highlight.
  const int worn = playerPrefSO != nullptr ? playerPrefSO->userModel().current_skin_id : 0;
  Highlight(static_cast<std::int64_t>(worn) == skin.id);
  gameObject().SetActive(true);
}

// False without a store, so every skin then looks locked; OnSkinClick relies on this to use
// playerPrefSO without a null test of its own.
bool GachaItem::Owned() const {
  return playerPrefSO != nullptr &&
         playerPrefSO->userModel().HasSkin(static_cast<int>(skinModel.id));
}

void GachaItem::UpdateIsUnlocked() {
  if (previewImage != nullptr) {
    previewImage->SetColor(Owned() ? Color::White() : Color::Black());
  }
}

// Asking for true is not enough: GachaMenu does so for its tiles when a spin ends, and those of
// locked skins stay off.
void GachaItem::SetIsInteractable(bool isInteractable) {
  if (button != nullptr) {
    button->SetInteractable(isInteractable && Owned());
  }
}

void GachaItem::Highlight(bool isShow) {
  if (highlightBorder != nullptr) {
    highlightBorder->SetActive(isShow);
  }
  if (highlightBg != nullptr) {
    highlightBg->SetActive(isShow);
  }
}

void GachaItem::ShowNew(bool isShow) {
  if (newBadge != nullptr) {
    newBadge->SetActive(isShow);
  }
}

// Reads the border alone, and through the hierarchy: a lit border under a closed menu gives false.
bool GachaItem::IsHighlighted() const {
  return highlightBorder != nullptr && highlightBorder->activeInHierarchy();
}

void GachaItem::OnSkinClick() {
  // The button of a locked tile takes no taps; a stray call must not dress the player in it.
  if (!Owned()) {
    engine::Log::Warning("Skin " + std::to_string(skinModel.id) + " is not owned: not worn");
    return;
  }
  // Written and saved before the events go out, so a listener that reads the record finds the new
  // skin.
  playerPrefSO->userModel().current_skin_id = static_cast<int>(skinModel.id);
  playerPrefSO->SaveUserInPlayerPref();
  if (networkSaveMeEvent != nullptr) {
    networkSaveMeEvent->Raise(false);
  }
  if (refreshPlayerInfoEvent != nullptr) {
    refreshPlayerInfoEvent->Raise();
  }
}

GachaItem& GachaItem::Build(engine::Transform& parent, const MenuArt& art) {
  // The card is the button's face; a locked skin's card keeps its colour (the silhouette says it).
  engine::Button& card = engine::UiBuilder::CreateButton(
      "GachaItem", parent, "", ImageLoader::LoadSprite(TILE_SPRITE), art.boldFont, 10.0f);
  Sliced(*card.gameObject().GetComponent<UiImage>(), 48.0f);
  // Child 0 is the caption only while no other layer has been added, so it is hidden before the
  // images are created.
  engine::Transform& root = card.gameObject().transform();
  // The button's caption is not used: the picture says which skin it is.
  root.GetChild(0)->gameObject().SetActive(false);
  card.SetTransition(engine::Button::Transition::None);

  UiImage& glow = engine::UiBuilder::CreateImage(
      "HighlightBg", root, ImageLoader::LoadSprite(GLOW_SPRITE), Color::FromHex(0xffe066, 0.9f));
  // Negative margins push the glow past the card: a 196-unit card gets a glow of 196 + 2 * 18 =
  // 232 units.
  glow.rectTransform()->StretchToParent(-18, -18, -18, -18);
  glow.SetRaycastTarget(false);
  UiImage& picture = engine::UiBuilder::CreateImage("PreviewImage", root, nullptr);
  picture.rectTransform()->StretchToParent(16, 18, 16, 14);
  picture.SetPreserveAspect(true);
  picture.SetRaycastTarget(false);
  // Without its picture the highlight is a plain gold cover.
  const engine::Sprite* frameSprite = ImageLoader::LoadSprite(FRAME_SPRITE);
  UiImage& frame =
      Sliced(engine::UiBuilder::CreateImage(
                 "HighlightBorder", root, frameSprite,
                 frameSprite != nullptr ? Color::White() : Color::FromHex(0xffc93c, 0.5f)),
             48.0f);
  frame.rectTransform()->StretchToParent(-6, -6, -6, -6);
  frame.SetRaycastTarget(false);
  UiImage& badge = art.Panel("NewBadge", root, art.panelInner, {0.5f, 1}, {0, 0}, {156, 58},
                             Color::FromHex(0xff5a5f));
  badge.SetRaycastTarget(false);
  engine::UiText& tag = art.Text("NewText", badge.transform(), "", 36, {0.5f, 0.5f}, {0, 0},
                                 {156, 58}, Color::White());
  tag.SetOutline({2.0f, MenuArt::INK});
  UILocalization::Attach(tag, "New!");

  GachaItem& item = card.gameObject().AddComponent<GachaItem>();
  item.previewImage = &picture;
  item.highlightBorder = &frame.gameObject();
  item.highlightBg = &glow.gameObject();
  item.button = &card;
  item.newBadge = &badge.gameObject();
  item.Highlight(false);
  item.ShowNew(false);
  card.gameObject().SetActive(false);
  return item;
}

}  // namespace game
