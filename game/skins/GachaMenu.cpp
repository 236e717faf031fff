/*
 * Runs the gacha menu: it shows the gold and a tile per skin, sells a random skin, and plays the
 * draw as a highlight jumping between tiles. UpdatePlayerInfo brings the view in line with the
 * player's record and is the one place that takes tiles from the pool into gachaItems.
 * OnSpinGachaClick picks the win, pays and saves first; the SpinGacha routine that follows is only
 * show. While isSpinningGacha is set, tiles are not refreshed and CloseMenu does nothing, so the
 * flag must be cleared before a refresh can reveal the win. Build lays out the whole menu, hidden.
 */
#include "game/skins/GachaMenu.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteResolver.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/ads/VideoAdsButton.h"
#include "game/core/AudioSOGameEvent.h"
#include "game/core/BoolGameEvent.h"
#include "game/core/DynamicPoolSO.h"
#include "game/core/GameEvent.h"
#include "game/core/GameUtil.h"
#include "game/data/PlayerPrefSO.h"
#include "game/data/SkinCollection.h"
#include "game/skins/GachaItem.h"
#include "game/skins/ImageLoader.h"
#include "game/skins/PlayerSkin.h"
#include "game/ui/MenuArt.h"
#include "game/ui/localization/StringExtension.h"
#include "game/ui/localization/UILocalization.h"
#include "protocol/UserModel.h"

namespace game {
namespace {

using engine::Color;
using engine::UiImage;

constexpr const char* GLOW_SPRITE = "sprites/ui/gacha_glow.svg";
// Canvas units per world unit of the preview character.
constexpr float PREVIEW_SCALE = 210.0f;

}  // namespace

void GachaMenu::Init() {
  Menu::Init();
  // Forgets the tiles of an earlier setup; UpdatePlayerInfo then asks the pool for them again.
  gachaItems.clear();
  if (gachaGoldText != nullptr) {
    gachaGoldText->SetText(GameUtil::FormatDouble(GACHA_GOLD));
  }
  if (gachaVideoGoldText != nullptr) {
    gachaVideoGoldText->SetText("+" + GameUtil::FormatDouble(GACHA_VIDEO_GOLD));
  }
  if (videoAdsButton != nullptr) {
    GameDelegate reward;
    reward.Add(this, &GachaMenu::OnShowAdsSuccess);
    videoAdsButton->Init(std::move(reward));
  }
  // Dressed at once, so the preview's parts never look for a picture without a skin.
  if (playerSkin != nullptr) {
    playerSkin->UpdateSkin();
  }
}

void GachaMenu::OpenMenu() {
  Menu::OpenMenu();
  // Opened again mid-spin: the win is paid already, only its animation ends early.
  if (isSpinningGacha) {
    StopRoutine(std::exchange(spinRoutine, {}));
    // The flag has to be down before UpdatePlayerInfo below, which would otherwise return before
    // touching the tiles.
    SetIsSpinningGacha(false);
  }
  newSkinID = -1;
  if (videoAdsButton != nullptr) {
    videoAdsButton->Reset();
  }
  // Puts out the tile the last spin ended on. It comes before UpdatePlayerInfo, which lights the
  // worn skin's tile again if that is the same one.
  UpdateSpinGachaIem(-1);
  UpdatePlayerInfo();
}

// The close button is already off during a spin; this check turns away any other caller too.
void GachaMenu::CloseMenu() {
  if (isSpinningGacha) {
    return;
  }
  Menu::CloseMenu();
}

// Clears the flag and turns the buttons back on when the menu is switched off mid-spin; with the
// flag left set, CloseMenu and OnSpinGachaClick would keep returning at once.
void GachaMenu::OnDisable() {
  if (isSpinningGacha) {
    SetIsSpinningGacha(false);
  }
}

// The skin's name is translated at the moment it is set, so a change of language has to set it
// again.
void GachaMenu::UpdateLocalization() {
  ShowSkinName();
}

// Null for an id without a tile, which is how -1 serves as "no tile". It uses find and not
// operator[], which would file a null entry that SetIsSpinningGacha would then dereference.
GachaItem* GachaMenu::Tile(int id) const {
  const auto it = gachaItems.find(id);
  return it != gachaItems.end() ? it->second : nullptr;
}

void GachaMenu::UpdatePlayerInfo() {
  if (playerPrefSO == nullptr || skinCollection == nullptr) {
    engine::Log::Warning("Gacha menu without its preference store or skin collection");
    return;
  }
  const std::int64_t gold = playerPrefSO->userModel().gold;
  if (goldText != nullptr) {
    goldText->SetText(GameUtil::FormatDouble(static_cast<double>(gold)));
  }
  // The gold above follows the record even mid-spin, but the tiles wait: Init would colour the won
  // skin, and ShowNew would tag it, before the highlight lands on it.
  if (isSpinningGacha) {
    return;
  }
  for (const SkinModel& skin : skinCollection->Array()) {
    const int id = static_cast<int>(skin.id);
    GachaItem* item = Tile(id);
    // The pool is asked only for a skin id that has no tile yet; later calls find the tile in
    // gachaItems and just run Init on it again.
    if (item == nullptr && dynamicPoolSO != nullptr && gachaItemPrefab != nullptr) {
      item = dynamicPoolSO->GetObjectFromPool(engine::TemplateOf<GachaItem>(gachaItemPrefab),
                                              gachaItemHolder, MAX_TILES);
      if (item != nullptr) {
        // Moved to the end of the holder, so that tiles taken one after another stand in the order
        // of the collection.
        item->transform().SetAsLastSibling();
        gachaItems[id] = item;
      }
    }
    if (item == nullptr) {
      engine::Log::Warning("Gacha menu without a tile for skin " + std::to_string(id));
      continue;
    }
    item->Init(skin);
    item->ShowNew(id == newSkinID);
  }
  EnableSpinGachaButton(gold >= GACHA_GOLD);
  if (playerSkin != nullptr) {
    playerSkin->UpdateSkin();
  }
  ShowSkinName();
}

void GachaMenu::ShowSkinName() {
  if (skinNameText == nullptr || playerSkin == nullptr) {
    return;
  }
  const SkinModel* worn = playerSkin->WornSkin();
  // With no worn skin the text is emptied, so the name of an earlier one does not linger.
  skinNameText->SetText(worn != nullptr ? StringExtension::Translate(worn->name) : std::string());
}

void GachaMenu::EnableSpinGachaButton(bool isEnable) {
  if (spinGachaButton != nullptr) {
    spinGachaButton->SetInteractable(isEnable);
  }
  if (spinGachaButtonBlackOverlay != nullptr) {
    spinGachaButtonBlackOverlay->SetActive(!isEnable);
  }
}

// Moves the highlight from the last tile to the tile of id, with a sound only when that tile
// exists; -1 just clears it. The old one goes out before the new one lights, so passing the same
// id twice leaves the tile lit.
void GachaMenu::UpdateSpinGachaIem(int id) {
  if (GachaItem* last = Tile(lastSpinGachaItem)) {
    last->Highlight(false);
  }
  if (GachaItem* next = Tile(id)) {
    next->Highlight(true);
    if (playAudioSfxGameEvent != nullptr && gachaAudioSO != nullptr) {
      playAudioSfxGameEvent->Raise(gachaAudioSO);
    }
  }
  lastSpinGachaItem = id;
}

void GachaMenu::OnSpinGachaClick() {
  if (isSpinningGacha || playerPrefSO == nullptr || skinCollection == nullptr) {
    return;
  }
  protocol::UserModel& user = playerPrefSO->userModel();
  // The button may still look enabled after the gold changed elsewhere: the price is checked
  // here, so a spin never drives the gold below zero.
  if (user.gold < GACHA_GOLD) {
    engine::Log::Warning("Not enough gold for a spin: " + std::to_string(user.gold));
    EnableSpinGachaButton(false);
    return;
  }
  const std::vector<SkinModel>& all = skinCollection->Array();
  if (all.empty()) {
    engine::Log::Error("The gacha has no skins to win");
    return;
  }
  // The draw covers the whole collection, owned skins included, which is why there are two prices
  // below.
  const int index = engine::Random::Range(0, static_cast<int>(all.size()));
  const int winSkinID = static_cast<int>(all[static_cast<std::size_t>(index)].id);
  // The old tag comes off here, while newSkinID still names the skin of the previous win.
  if (GachaItem* shown = Tile(newSkinID)) {
    shown->ShowNew(false);
  }
  // For a player with skins 1 and 2, drawing 2 costs GACHA_OWNED_GOLD and leaves no skin to tag;
  // drawing 5 costs GACHA_GOLD, adds skin 5 and sets newSkinID to 5, so its tile gets the tag at
  // the next full refresh.
  if (user.HasSkin(winSkinID)) {
    user.gold -= GACHA_OWNED_GOLD;
    newSkinID = -1;
  } else {
    user.gold -= GACHA_GOLD;
    user.AddSkin(winSkinID);
    newSkinID = winSkinID;
  }
  // Saved before the animation starts: stopping the routine halfway loses neither the payment nor
  // the skin.
  playerPrefSO->SaveUserInPlayerPref();
  if (networkSaveMeEvent != nullptr) {
    networkSaveMeEvent->Raise(true);
  }
  spinRoutine = StartRoutine(SpinGacha(winSkinID));
}

// Draws at random until the id differs from the last highlighted one, so that each step of the
// spin visibly moves. With skins 1, 2 and 3 and the highlight on 2, a drawn 2 is thrown away and 1
// or 3 is returned. The collection must be set and not empty; OnSpinGachaClick checks both before
// it starts the routine.
int GachaMenu::DrawHighlight() const {
  const std::vector<SkinModel>& all = skinCollection->Array();
  const int count = static_cast<int>(all.size());
  // With one skin there is no other to draw: it is highlighted again.
  const bool canDiffer = std::any_of(all.begin(), all.end(), [this](const SkinModel& skin) {
    return static_cast<int>(skin.id) != lastSpinGachaItem;
  });
  while (true) {
    const int id =
        static_cast<int>(all[static_cast<std::size_t>(engine::Random::Range(0, count))].id);
    if (!canDiffer || id != lastSpinGachaItem) {
      return id;
    }
  }
}

engine::Routine GachaMenu::SpinGacha(int winSkinID) {
  SetIsSpinningGacha(true);
  float waited = 0.0f;
  // Highlights first and checks the time after, so at least one tile is lit. With a wait of 0.25 s
  // and a length of 1 s, waited goes 0.25, 0.5, 0.75, 1.0: four random tiles, then the win.
  do {
    UpdateSpinGachaIem(DrawHighlight());
    waited += GACHA_SPIN_WAIT_SECOND;
    co_await engine::WaitForSeconds{GACHA_SPIN_WAIT_SECOND};
  } while (waited < GACHA_SPIN_SECONDS);
  UpdateSpinGachaIem(winSkinID);
  // Holds the highlight on the won tile for one more step before the buttons and colours come
  // back.
  co_await engine::WaitForSeconds{GACHA_SPIN_WAIT_SECOND};
  // Must come before the event: a refresh that reaches UpdatePlayerInfo with the flag still set
  // would update the gold and skip the tiles.
  SetIsSpinningGacha(false);
  if (refreshPlayerInfoEvent != nullptr) {
    refreshPlayerInfoEvent->Raise();
  }
}

void GachaMenu::SetIsSpinningGacha(bool isSpinning) {
  isSpinningGacha = isSpinning;
  if (closeButton != nullptr) {
    closeButton->SetInteractable(!isSpinning);
  }
  // Ending a spin turns the button on whatever the gold is; UpdatePlayerInfo sets it by the price,
  // and OnSpinGachaClick checks the price once more.
  EnableSpinGachaButton(!isSpinning);
  if (videoAdsButton != nullptr) {
    if (auto* button = videoAdsButton->gameObject().GetComponent<engine::Button>()) {
      button->SetInteractable(!isSpinning);
    }
  }
  // The colours are updated only at the end, so a skin just won stays a silhouette while the
  // highlight runs. Tiles of locked skins stay untappable, since SetIsInteractable also asks for
  // ownership.
  for (const auto& [id, item] : gachaItems) {
    item->SetIsInteractable(!isSpinning);
    if (!isSpinning) {
      item->UpdateIsUnlocked();
    }
  }
  // The worn skin's highlight goes out for the spin, so that it is not taken for the drawn tile,
  // and returns afterwards.
  if (playerPrefSO != nullptr) {
    if (GachaItem* worn = Tile(playerPrefSO->userModel().current_skin_id)) {
      worn->Highlight(!isSpinning);
    }
  }
}

void GachaMenu::OnShowAdsSuccess() {
  if (playerPrefSO == nullptr) {
    return;
  }
  // The record is changed and saved before the refresh event, so the gold shown afterwards
  // includes the reward.
  playerPrefSO->userModel().gold += GACHA_VIDEO_GOLD;
  playerPrefSO->SaveUserInPlayerPref();
  if (networkSaveMeEvent != nullptr) {
    networkSaveMeEvent->Raise(true);
  }
  if (refreshPlayerInfoEvent != nullptr) {
    refreshPlayerInfoEvent->Raise();
  }
}

// Returns the ids in the order of the collection. Skins without a tile are left out, and a closed
// menu gives an empty list because IsHighlighted needs the tile to be active in the hierarchy.
std::vector<int> GachaMenu::HighlightedSkins() const {
  std::vector<int> ids;
  if (skinCollection == nullptr) {
    return ids;
  }
  for (const SkinModel& skin : skinCollection->Array()) {
    const GachaItem* item = Tile(static_cast<int>(skin.id));
    if (item != nullptr && item->IsHighlighted()) {
      ids.push_back(static_cast<int>(skin.id));
    }
  }
  return ids;
}

// Sets only what it creates. The preference store, the skin collection, the pool, the tile prefab
// and the event channels are left unset; without the first two UpdatePlayerInfo logs a warning and
// shows nothing.
GachaMenu& GachaMenu::Build(engine::Transform& canvas, const MenuArt& art,
                            const std::vector<PreviewPart>& previewParts) {
  GachaMenu& menu = MenuArt::CreateMenu<GachaMenu>("GachaMenu", canvas);
  engine::Transform& root = menu.gameObject().transform();
  engine::UiImage& veil =
      engine::UiBuilder::CreateImage("Veil", root, nullptr, Color::FromHex(0x0b1020, 0.6f));
  veil.rectTransform()->StretchToParent();
  UiImage& panel = art.Panel("Panel", root, art.panel, {0.5f, 0.5f}, {0, 0}, {1000, 1700});
  engine::Transform& p = panel.transform();

  // The title with the capsule machine, and the way out.
  art.Icon("TitleIcon", p, art.iconGacha, {0.5f, 1}, {-230, -105}, 120);
  engine::UiText& title =
      art.Text("TitleText", p, "", 84, {0.5f, 1}, {40, -105}, {420, 120}, Color::FromHex(0xe76f51));
  UILocalization::Attach(title, "Gacha");
  menu.closeButton = &art.RoundButton("CloseButton", p, art.iconClose, {1, 1}, {-90, -90}, 120);

  // The stage: the character in the worn skin under a burst of light, its name, the gold.
  UiImage& stage = art.Panel("Stage", p, art.panelInner, {0.5f, 1}, {0, -440}, {900, 480},
                             Color::FromHex(0xcfeeff));
  stage.SetRaycastTarget(false);
  engine::Transform& s = stage.transform();
  UiImage& glow = art.Icon("PreviewGlow", s, ImageLoader::LoadSprite(GLOW_SPRITE), {0.5f, 0.5f},
                           {-190, 40}, 440);
  glow.SetColor(Color::FromHex(0xffffff, 0.85f));
  engine::RectTransform& character = engine::UiBuilder::CreateElement("PreviewCharacter", s);
  MenuArt::Place(character, {0.5f, 0.5f}, {-190, 10}, {1, 1});
  for (const PreviewPart& part : previewParts) {
    UiImage& image = engine::UiBuilder::CreateImage(part.category, character.transform());
    image.SetRaycastTarget(false);
    // Offsets and sizes come in world units and are scaled alike, which keeps the parts fitted
    // together: an offset of 0.5 becomes 105 canvas units and a size of 2 becomes 420.
    image.rectTransform()->Place({0.5f, 0.5f}, part.pivot, part.offset * PREVIEW_SCALE,
                                 part.size * PREVIEW_SCALE);
    image.gameObject().AddComponent<engine::SpriteResolver>().SetCategoryAndLabel(part.category,
                                                                                  "");
  }
  menu.playerSkin = &character.gameObject().AddComponent<PlayerSkin>();
  menu.playerSkin->bodiesWithSkins = {&character.gameObject()};
  menu.skinNameText = &art.Text("SkinNameText", s, "", 54, {0.5f, 0}, {-190, 50}, {420, 70});
  UiImage& goldPanel = art.Panel("GoldPanel", s, art.panelInner, {1, 1}, {-190, -80}, {320, 100},
                                 Color::FromHex(0x1d3557, 0.55f));
  goldPanel.SetRaycastTarget(false);
  art.Icon("CoinIcon", goldPanel.transform(), art.iconCoin, {0, 0.5f}, {50, 0}, 80);
  menu.goldText = &art.Text("GoldText", goldPanel.transform(), "0", 48, {0.5f, 0.5f}, {40, 0},
                            {220, 80}, MenuArt::GOLD);
  art.Icon("Machine", s, art.iconGacha, {1, 0}, {-190, 170}, 250);

  // The spin with its price, and the video with its reward.
  engine::Button& spin = art.Button("SpinButton", p, art.buttonPrimary, "", nullptr, {0.5f, 1},
                                    {-175, -790}, {500, 190}, 64);
  engine::UiText& spinCaption = MenuArt::Caption(spin);
  spinCaption.rectTransform()->StretchToParent(16, 90, 16, 8);
  UILocalization::Attach(spinCaption, "Spin");
  engine::Transform& spinFace = spin.gameObject().transform();
  art.Icon("CoinIcon", spinFace, art.iconCoin, {0.5f, 0}, {-90, 70}, 60);
  menu.gachaGoldText =
      &art.Text("GachaGoldText", spinFace, "", 50, {0.5f, 0}, {30, 70}, {200, 64}, MenuArt::GOLD);
  menu.gachaGoldText->SetOutline({3.0f, MenuArt::INK});
  UiImage& overlay = engine::UiBuilder::CreateImage("SpinGachaButtonBlackOverlay", spinFace,
                                                    art.buttonPrimary, Color{0, 0, 0, 0.5f});
  // Slicing needs a sprite; without one the overlay is a plain dark cover.
  if (art.buttonPrimary != nullptr) {
    overlay.SetType(UiImage::Type::Sliced);
    overlay.SetBorder({56, 52, 56, 36});
  }
  overlay.rectTransform()->StretchToParent();
  // The overlay covers the whole button, so it must not catch the taps meant for it.
  overlay.SetRaycastTarget(false);
  menu.spinGachaButton = &spin;
  menu.spinGachaButtonBlackOverlay = &overlay.gameObject();

  engine::Button& video = art.Button("GachaVideoButton", p, art.buttonSecondary, "", nullptr,
                                     {0.5f, 1}, {270, -790}, {340, 190}, 56);
  MenuArt::Caption(video).gameObject().SetActive(false);
  engine::Transform& videoFace = video.gameObject().transform();
  art.Icon("VideoIcon", videoFace, art.iconVideo, {0.5f, 0.5f}, {0, 30}, 80);
  art.Icon("CoinIcon", videoFace, art.iconCoin, {0.5f, 0}, {-85, 48}, 50);
  menu.gachaVideoGoldText = &art.Text("GachaVideoGoldText", videoFace, "", 44, {0.5f, 0}, {25, 48},
                                      {190, 56}, MenuArt::GOLD);
  menu.gachaVideoGoldText->SetOutline({3.0f, MenuArt::INK});
  // Sits on the same object as the engine::Button, because SetIsSpinningGacha looks the button up
  // from this component's object.
  auto& videoAds = video.gameObject().AddComponent<VideoAdsButton>();
  videoAds.loadingText =
      &art.Text("LoadingText", videoFace, "", 36, {0.5f, 0}, {0, -30}, {340, 50}, Color::White());
  videoAds.loadingText->SetOutline({3.0f, MenuArt::INK});
  UILocalization::Attach(*videoAds.loadingText, "Loading");
  videoAds.loadingText->gameObject().SetActive(false);
  menu.videoAdsButton = &videoAds;

  engine::UiText& hint = art.Text("HintText", p, "", 40, {0.5f, 1}, {0, -935}, {900, 60},
                                  Color::FromHex(0x5c6784), false);
  UILocalization::Attach(hint, "Tap a skin to wear it");

  // Four tiles a row, in the order of the collection.
  engine::RectTransform& grid = engine::UiBuilder::CreateElement("GachaItemHolder", p);
  // The width fits four columns exactly: 4 * 196 + 3 * 32 = 880. Three rows take 3 * 196 + 2 * 30
  // = 648 of the 650 units of height, so a change to the cells or the spacing must be matched
  // here.
  MenuArt::Place(grid, {0.5f, 1}, {0, -1300}, {880, 650});
  auto& layout = grid.gameObject().AddComponent<engine::GridLayout>();
  layout.SetCellSize({196, 196});
  layout.SetSpacing({32, 30});
  layout.SetConstraint(engine::GridLayout::Constraint::FixedColumnCount, 4);
  layout.SetChildAlignment(engine::TextAnchor::UpperCenter);
  menu.gachaItemHolder = &grid.gameObject().transform();

  menu.canCloseWithAndroidBackButton = true;
  menu.gameObject().SetActive(false);
  return menu;
}

}  // namespace game
