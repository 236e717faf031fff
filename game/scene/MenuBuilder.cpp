/*
 * Builds the scene's UI in one pass: a canvas, the menus on it, and the manager that opens and
 * closes them by id. Each menu is built under the canvas, recorded in the returned layout, then
 * given its channels, stores and the ids of menus it leads to. Menus do not call the manager; they
 * raise shared events that listeners on the manager's object answer. Order matters: the list of
 * menus fills in build order, labels are restyled once the menus are built, and the manager comes
 * last to take the finished list.
 */
#include "game/scene/MenuBuilder.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/ads/VideoAdsButton.h"
#include "game/audio/AudioSO.h"
#include "game/core/GameDelegate.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/core/StringGameEventListener.h"
#include "game/core/StringStringBoolGameEventListener.h"
#include "game/core/StringVariable.h"
#include "game/core/Vector2ScoreDataGameEventListener.h"
#include "game/gameplay/ScoreEffect.h"
#include "game/scene/GachaMenuBuilder.h"
#include "game/scene/PopupTemplate.h"
#include "game/scene/SceneChannels.h"
#include "game/scene/SceneWiring.h"
#include "game/skins/GachaMenu.h"
#include "game/skins/ImageLoader.h"
#include "game/ui/AccountMenu.h"
#include "game/ui/AskReviewMenu.h"
#include "game/ui/Blocker.h"
#include "game/ui/GameOverMenu.h"
#include "game/ui/InGameUi.h"
#include "game/ui/LevelCompleteMenu.h"
#include "game/ui/LevelItem.h"
#include "game/ui/LevelMenu.h"
#include "game/ui/MenuArt.h"
#include "game/ui/MenuManager.h"
#include "game/ui/MessageMenu.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/SoundButton.h"
#include "game/ui/StartMenu.h"
#include "game/ui/SyncDataMenu.h"
#include "game/ui/localization/LocaleText.h"
#include "game/ui/localization/StringExtension.h"
#include "game/ui/localization/UILocalization.h"

namespace game {
namespace {

using engine::GameObject;

// The sound names of sounds.json the menus use.
constexpr const char* MENU_OPEN_SOUND = "menu_open";
constexpr const char* MENU_CLOSE_SOUND = "menu_close";
constexpr const char* SCORE_SOUND = "score";

}  // namespace

// Dereferences in.engine and in.channels unchecked, so both must be set; uiSprites and fonts may
// be null. The layout is returned by value and holds plain pointers to objects living in the
// scene, so it is only usable while they exist.
MenuLayout MenuBuilder::Build(const Inputs& in) {
  MenuLayout layout;
  const SceneChannels& channels = *in.channels;
  const Ids& ids = in.ids;
  engine::Engine& e = *in.engine;
  engine::Scene& scene = e.scene();
  engine::AssetRegistry& assets = e.assets();

  engine::Canvas& canvas = engine::UiBuilder::CreateCanvas(scene, "UI");
  layout.canvas = &canvas;
  // Worked out once from the current screen and reused for the art, the gacha's pictures and the
  // settings menu, so that they all load at one scale.
  const float canvasScale = canvas.ScaleFor(e.screen());
  MenuArt art;
  // Both are needed to load the art. With either one missing, art stays default-constructed and
  // the builders below still receive it.
  if (in.uiSprites != nullptr && in.fonts != nullptr) {
    art = MenuArt::Load(*in.uiSprites, *in.fonts, canvasScale);
  }
  // The gacha's pictures (skins, tiles) load by path at the canvas scale.
  ImageLoader::Attach(in.textures, in.uiSprites, canvasScale);
  engine::Transform& root = canvas.transform();

  const AudioSO* openSound = assets.Find<AudioSO>(MENU_OPEN_SOUND);
  const AudioSO* closeSound = assets.Find<AudioSO>(MENU_CLOSE_SOUND);
  // Keeps a built menu in its layout slot and gives it its id, the menu channels and sounds.
  auto menu = [&](auto*& slot, auto& m, StringVariable* id, bool backKey,
                  bool sounds = true) -> decltype(m) {
    // The slot is a reference to a layout field, so this assignment fills the layout itself. The
    // helper returns the same menu by reference, which lets the caller go on wiring the object it
    // passed in.
    slot = &m;
    m.id = id;
    m.onCloseMenuEvent = channels.onCloseMenuEvent;
    m.openMenuEvent = channels.openMenuEvent;
    // A null clip stands for a menu without sound; the in-play display and the blocker ask for
    // that with sounds = false.
    m.openMenuAudioSO = sounds ? openSound : nullptr;
    m.closeMenuAudioSO = sounds ? closeSound : nullptr;
    m.canCloseWithAndroidBackButton = backKey;
    // The order of calls to this helper becomes the manager's list order, bottom to top. The
    // in-play display is first and the blocker last, so moving a menu's block below also moves its
    // place in the list.
    layout.menus.push_back(&m);
    return m;
  };

  // The in-play display: a run passes through it without a sound.
  InGameUi& inGame = menu(layout.inGameUi, InGameUi::Build(root, art), ids.inGameUi, false, false);
  inGame.levelCompleteEvent = channels.levelCompleteEvent;
  inGame.playerStateSO = in.playerState;
  inGame.gameStateSO = in.gameState;
  inGame.dynamicPoolSO = in.pool;
  // Everything the popups need is collected here first, because the settings are moved into
  // Register further down and must not be read or changed after that.
  PopupTemplate::Settings popups;
  popups.audioPlaySfxEvent = channels.playSfxEvent;
  popups.scorePointAudioSO = assets.Find<AudioSO>(SCORE_SOUND);
  popups.dynamicPoolSO = in.pool;
  popups.translator = [](std::string_view key) { return StringExtension::Translate(key); };
  if (in.fonts != nullptr) {
    // "BONUS!" reads in the language's own script, like every other label.
    const engine::FontRegistry* fonts = in.fonts;
    // Captures the registry pointer by value, since this function will have returned by the time
    // later popups are made. The registry therefore has to outlive the template.
    popups.decorate = [fonts](ScoreEffect& popup) {
      auto& locale = popup.gameObject().AddComponent<LocaleText>();
      locale.label = popup.scoreText;
      locale.englishFontAsset = fonts->Get(engine::FontRole::Latin, true);
      locale.chineseFontAsset = fonts->Get(engine::FontRole::Chinese, true);
    };
  }
  // The display keeps the address of the registered template, not of the local settings, so the
  // pointer stays good after Build returns.
  inGame.scoreEffectPrefab = &PopupTemplate::Register(assets, "ScoreEffect", std::move(popups));
  // Lets the display start a popup while knowing only its GameObject. An object without a
  // ScoreEffect is left as it is.
  inGame.startScoreEffect = [](GameObject& popup, engine::Vector2 position, ScoreData data) {
    if (auto* effect = popup.GetComponent<ScoreEffect>()) {
      effect->Init(position, data);
    }
  };
  {
    auto& listener = inGame.gameObject().AddComponent<GameEventListener>();
    listener.SetGameEvent(channels.updateScoreEvent);
    // AddFixed binds the argument false to the call, so this listener runs UpdateScore(false) each
    // time it responds to the score channel.
    listener.GetResponse().AddFixed(&inGame, &InGameUi::UpdateScore, false);
  }
  AnswerTyped<Vector2ScoreDataGameEventListener>(
      inGame.gameObject(), channels.spawnScoreEffectEvent, &inGame, &InGameUi::SpawnScore);

  StartMenu& start = menu(layout.startMenu, StartMenu::Build(root, art), ids.startMenu, false);
  start.gameStartEvent = channels.gameStartEvent;
  start.playerPrefSO = in.playerPrefs;
  start.levelMenuID = ids.levelMenu;
  start.settingsMenuID = ids.settingsMenu;
  start.accountMenuID = ids.accountMenu;
  // The button is dereferenced without a test, so StartMenu::Build must have created it.
  // WireSettingsMenu, by contrast, accepts a menu without one.
  WireSoundButton(*start.soundButton, in.playerPrefs, channels.updateSfxVolumeEvent,
                  channels.updateBgmVolumeEvent);
  Answer(start.gameObject(), channels.refreshPlayerInfoEvent, &start, &StartMenu::UpdatePlayerInfo);
  start.gachaMenuID = ids.gachaMenu;
  // Capturing a reference by reference reaches the StartMenu component itself, not the local name,
  // so the handler still works after Build returns. The video button's lambdas below rely on the
  // same thing.
  start.gachaButton->onClick.Add([&start] { start.OnGachaButtonClick(); });

  GameOverMenu& gameOver =
      menu(layout.gameOverMenu, GameOverMenu::Build(root, art), ids.gameOverMenu, false);
  gameOver.gameStateSO = in.gameState;
  gameOver.playerStateSO = in.playerState;
  gameOver.gamePendingEvent = channels.gamePendingEvent;
  gameOver.revivePlayerEvent = channels.revivePlayerEvent;
  // Without a revive button no video component is made: layout.reviveVideoButton stays null and
  // resetVideoAdsButton stays unset, so users of either must allow for that.
  if (gameOver.reviveButton != nullptr) {
    auto& video = gameOver.reviveButton->gameObject().AddComponent<VideoAdsButton>();
    // Parented to the button and anchored to the middle of its lower edge: the offset of -30 puts
    // the label below that edge, where the preload label's +60 lifts it above the foot of the
    // screen.
    video.loadingText = &art.Text("LoadingText", gameOver.reviveButton->transform(), "", 40,
                                  {0.5f, 0}, {0, -30}, {440, 60}, engine::Color::White());
    video.loadingText->SetOutline({3.0f, MenuArt::INK});
    UILocalization::Attach(*video.loadingText, "Loading");
    video.loadingText->gameObject().SetActive(false);
    // A click does not revive the player directly. It calls ShowAds, and OnShowAdsSuccess is
    // reached through this delegate, which Init receives before the click handler is added.
    GameDelegate revive;
    revive.Add(&gameOver, &GameOverMenu::OnShowAdsSuccess);
    video.Init(std::move(revive));
    // The game over menu gets a plain callback, so it can reset the button without holding the
    // VideoAdsButton itself.
    gameOver.resetVideoAdsButton = [&video] { video.Reset(); };
    gameOver.reviveButton->onClick.Add([&video] { video.ShowAds(); });
    layout.reviveVideoButton = &video;
  }

  LevelCompleteMenu& complete = menu(layout.levelCompleteMenu, LevelCompleteMenu::Build(root, art),
                                     ids.levelCompleteMenu, false);
  complete.gameStateSO = in.gameState;
  complete.playerStateSO = in.playerState;
  complete.playerPrefSO = in.playerPrefs;
  complete.askReviewMenuID = ids.askReviewMenu;
  complete.gamePendingEvent = channels.gamePendingEvent;

  // Must come before LevelMenu::Build, which takes the template by reference to make its stage
  // buttons.
  const engine::Template& levelItem =
      RegisterLevelItem(assets, art, in.gameState, in.playerPrefs, channels.gameRestartEvent);
  LevelMenu& levels =
      menu(layout.levelMenu, LevelMenu::Build(root, art, levelItem), ids.levelMenu, true);
  levels.playerPrefSO = in.playerPrefs;
  levels.dynamicPoolSO = in.pool;

  // This menu takes the fonts, sprites and scale separately instead of the shared art. The fonts
  // and sprites are passed on even when null.
  SettingsMenu::Parts settingsParts;
  settingsParts.fonts = in.fonts;
  settingsParts.sprites = in.uiSprites;
  settingsParts.canvasScale = canvasScale;
  SettingsMenu& settings =
      menu(layout.settingsMenu, SettingsMenu::Build(root, settingsParts), ids.settingsMenu, true);
  // Runs after Build because it reads the sound button and the list of localized titles that the
  // built menu carries.
  WireSettingsMenu(settings, in.playerPrefs, channels.updateLocaleEvent,
                   channels.updateSfxVolumeEvent, channels.updateBgmVolumeEvent);
  settings.accountMenuID = ids.accountMenu;

  AccountMenu& account =
      menu(layout.accountMenu, AccountMenu::Build(root, art), ids.accountMenu, true);
  account.countryCodes = in.countryCodes;
  account.playerPrefSO = in.playerPrefs;
  account.networkLoginEvent = channels.networkLoginEvent;
  account.networkSendPhonePinEvent = channels.networkSendPhonePinEvent;
  account.networkAuthEvent = channels.networkAuthEvent;
  // On the menu's own object: heard only while the menu is open.
  Answer(account.gameObject(), channels.networkSendPinSuccessEvent, &account,
         &AccountMenu::OnNetworkSendPinSuccessEvent);
  Answer(account.gameObject(), channels.refreshPlayerInfoEvent, &account,
         &AccountMenu::RefreshPlayerInfo);

  // Opened by the preload's reconciliation; the back key keeps the local record.
  SyncDataMenu& sync =
      menu(layout.syncDataMenu, SyncDataMenu::Build(root, art), ids.syncDataMenu, true);
  sync.gameStateSO = in.gameState;
  sync.playerPrefSO = in.playerPrefs;
  sync.networkSaveMeEvent = channels.networkSaveMeEvent;
  sync.gamePendingEvent = channels.gamePendingEvent;
  // Only while open: the save its own closing asks for succeeds on the same channel.
  Answer(sync.gameObject(), channels.networkSaveMeSuccessEvent, &sync,
         &SyncDataMenu::OnNetworkSaveMeSuccess);

  // The struct itself lasts only for this call, but the objects its pointers name belong to the
  // caller or the engine and live on.
  GachaMenuBuilder::Inputs gachaInputs;
  gachaInputs.assets = &assets;
  gachaInputs.channels = &channels;
  gachaInputs.manifest = in.manifest;
  gachaInputs.playerPrefs = in.playerPrefs;
  gachaInputs.skins = in.skins;
  gachaInputs.pool = in.pool;
  menu(layout.gachaMenu, GachaMenuBuilder::Build(root, art, gachaInputs), ids.gachaMenu, true);

  // The back key closes the prompt without an answer: it comes again at the next chance.
  AskReviewMenu& review =
      menu(layout.askReviewMenu, AskReviewMenu::Build(root, art), ids.askReviewMenu, true);
  review.playerPrefSO = in.playerPrefs;

  menu(layout.messageMenu, MessageMenu::Build(root, art), ids.messageMenu, true);

  // The blocker: a clear cover over everything while the player waits on the server.
  Blocker& blocker = MenuArt::CreateMenu<Blocker>("Blocker", root);
  // All four components are zero, alpha included, so the image covers the screen without being
  // seen.
  blocker.gameObject().AddComponent<engine::UiImage>().SetColor({0.0f, 0.0f, 0.0f, 0.0f});
  // This menu is assembled here and not by a Build of its own, so it has to be hidden here. Left
  // active, it would cover the UI from the start.
  blocker.gameObject().SetActive(false);
  menu(layout.blocker, blocker, ids.blocker, false, false);

  // The background preload's label, at the foot of the screen over every menu.
  engine::UiText& loading = art.Text("PreloadLoadingText", root, "", 40, {0.5f, 0}, {0, 60},
                                     {900, 70}, engine::Color::White());
  loading.SetOutline({3.0f, MenuArt::INK});
  UILocalization::Attach(loading, "Loading");
  // Starts hidden. The label is not passed to the menu helper, so the manager never lists it;
  // whoever holds layout.loadingText has to show and hide it.
  loading.gameObject().SetActive(false);
  layout.loadingText = &loading.gameObject();

  // Has to follow the last label built above, because it walks the canvas once. Labels made later
  // from templates are not reached, which is why the score popups get their LocaleText from their
  // own decorate step.
  StyleLabelsByScript(canvas, in.fonts, channels.updateLocaleEvent);

  GameObject& managerObject = scene.CreateObject("MenuManager", &canvas.transform());
  MenuManager* manager = &managerObject.AddComponent<MenuManager>();
  layout.manager = manager;
  // Assigned only after the last menu has been registered; a menu added to the layout below this
  // line would be missing from the manager's list.
  manager->menus = layout.menus;
  manager->playSfxEvent = channels.playSfxEvent;
  using OpenById = void (MenuManager::*)(std::string_view);
  using OpenWithData = void (MenuManager::*)(std::string_view, std::string_view, bool);
  {
    // The menus' texts follow the language the start-up read, before the first menu opens.
    auto& listener = managerObject.AddComponent<GameEventListener>();
    listener.SetGameEvent(channels.initManagerEvent);
    // Init is added ahead of UpdateLocalization, so keep the pair in this order.
    listener.GetResponse().Add(manager, &MenuManager::Init);
    listener.GetResponse().Add(manager, &MenuManager::UpdateLocalization);
  }
  Answer(managerObject, channels.updateLocaleEvent, manager, &MenuManager::UpdateLocalization);
  // OpenMenu has two overloads, so the cast to OpenById picks the one taking just an id. The
  // channel with data uses OpenWithData in the same way for id, text and flag.
  AnswerTyped<StringGameEventListener>(managerObject, channels.openMenuEvent, manager,
                                       static_cast<OpenById>(&MenuManager::OpenMenu));
  // Two channels with similar names: closeMenuEvent asks the manager to close a menu, while
  // onCloseMenuEvent is the one handed to each menu by the helper above and ends in OnCloseMenu.
  // Swapping them would call the wrong handler.
  AnswerTyped<StringGameEventListener>(managerObject, channels.closeMenuEvent, manager,
                                       &MenuManager::CloseMenu);
  AnswerTyped<StringGameEventListener>(managerObject, channels.onCloseMenuEvent, manager,
                                       &MenuManager::OnCloseMenu);
  AnswerTyped<StringStringBoolGameEventListener>(managerObject, channels.openMenuWithDataEvent,
                                                 manager,
                                                 static_cast<OpenWithData>(&MenuManager::OpenMenu));
  return layout;
}

// Gives plain labels a LocaleText and ties them all to the locale event. With no registry it
// returns before adding a listener, and the labels keep the fonts they were built with.
void MenuBuilder::StyleLabelsByScript(engine::Canvas& canvas, const engine::FontRegistry* registry,
                                      GameEvent* updateLocaleEvent) {
  if (registry == nullptr) {
    return;
  }
  const engine::FontRegistry& fonts = *registry;
  const engine::Font* chinese = fonts.Get(engine::FontRole::Chinese);
  const engine::Font* chineseBold = fonts.Get(engine::FontRole::Chinese, true);
  // One listener on the canvas object serves every label found. Placed there and not on the single
  // menus, it also reaches labels whose menu is closed when the language changes.
  auto& listener = canvas.gameObject().AddComponent<GameEventListener>();
  listener.SetGameEvent(updateLocaleEvent);
  std::vector<engine::UiText*> labels;
  // The true argument takes in inactive objects too, such as the loading labels already switched
  // off by now.
  canvas.gameObject().GetComponentsInChildren<engine::UiText>(labels, true);
  for (engine::UiText* label : labels) {
    // A label already in a Chinese font names its language in its own script; one that
    // restyles itself already is left to it.
    if (label->font() == chinese || label->font() == chineseBold ||
        label->gameObject().GetComponent<LocaleText>() != nullptr) {
      // Skipping labels that have a LocaleText keeps them from getting a second one, with two
      // components then setting the same font.
      continue;
    }
    LocaleText& locale = LocaleText::Attach(*label, fonts);
    // Stores a pointer to the component, so the label must live as long as the canvas listener.
    listener.GetResponse().Add(&locale, &LocaleText::UpdateLocalization);
  }
}

// Registers a recipe under the name "LevelItem" and builds no button yet. The lambda runs for each
// instance, so it captures by value: art is a local of Build and would be gone by then. The stores
// and the restart event are copied as pointers and must outlive the template.
const engine::Template& MenuBuilder::RegisterLevelItem(engine::AssetRegistry& assets,
                                                       const MenuArt& art, GameStateSO* gameState,
                                                       PlayerPrefSO* prefs,
                                                       GameEvent* gameRestartEvent) {
  return assets.Create<engine::Template>(
      "LevelItem",
      engine::Template::Recipe([art, gameState, prefs, gameRestartEvent](
                                   engine::Scene&, engine::Transform* parent) -> GameObject& {
        // Wired inside the recipe, so that every button made from the template comes with its
        // store and event already set, whichever parent it is given.
        LevelItem& item = LevelMenu::BuildLevelItem(art, parent);
        item.gameStateSO = gameState;
        item.playerPrefSO = prefs;
        item.gameRestartEvent = gameRestartEvent;
        return item.gameObject();
      }));
}

// Shared by the start menu and the settings menu, so both switches work on the same store and
// raise the same two volume events.
void MenuBuilder::WireSoundButton(SoundButton& sound, PlayerPrefSO* prefs,
                                  GameEvent* updateSfxVolumeEvent,
                                  GameEvent* updateBgmVolumeEvent) {
  sound.playerPrefSO = prefs;
  sound.updateSfxVolumeEvent = updateSfxVolumeEvent;
  sound.updateBgmVolumeEvent = updateBgmVolumeEvent;
}

// Tolerates a menu without a sound button and a null locale event; in the second case no listener
// is added. menu.localeTexts must already be filled, because titles added later would not be
// connected.
void MenuBuilder::WireSettingsMenu(SettingsMenu& menu, PlayerPrefSO* prefs,
                                   GameEvent* updateLocaleEvent, GameEvent* updateSfxVolumeEvent,
                                   GameEvent* updateBgmVolumeEvent) {
  menu.playerPrefSO = prefs;
  menu.updateLocaleEvent = updateLocaleEvent;
  if (menu.soundButton != nullptr) {
    WireSoundButton(*menu.soundButton, prefs, updateSfxVolumeEvent, updateBgmVolumeEvent);
  }
  if (updateLocaleEvent != nullptr) {
    // Sits on the menu's own object, unlike the canvas-wide listener of StyleLabelsByScript, so
    // the titles answer while this menu is open.
    auto& listener = menu.gameObject().AddComponent<GameEventListener>();
    listener.SetGameEvent(updateLocaleEvent);
    for (LocaleText* locale : menu.localeTexts) {
      listener.GetResponse().Add(locale, &LocaleText::UpdateLocalization);
    }
  }
}

}  // namespace game
