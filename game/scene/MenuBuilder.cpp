#include "game/scene/MenuBuilder.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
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
#include "game/levels/LevelMenu.h"
#include "game/scene/SceneChannels.h"
#include "game/scene/SceneWiring.h"
#include "game/ui/AskReviewMenu.h"
#include "game/ui/Blocker.h"
#include "game/ui/GameOverMenu.h"
#include "game/ui/InGameUi.h"
#include "game/ui/LevelCompleteMenu.h"
#include "game/ui/MenuArt.h"
#include "game/ui/MenuManager.h"
#include "game/ui/MessageMenu.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/SoundButton.h"
#include "game/ui/StartMenu.h"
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

MenuLayout MenuBuilder::Build(const Inputs& in) {
  MenuLayout layout;
  const SceneChannels& channels = *in.channels;
  const Ids& ids = in.ids;
  engine::Engine& e = *in.engine;
  engine::Scene& scene = e.scene();
  engine::AssetRegistry& assets = e.assets();

  engine::Canvas& canvas = engine::UiBuilder::CreateCanvas(scene, "UI");
  layout.canvas = &canvas;
  const float canvasScale = canvas.ScaleFor(e.screen());
  MenuArt art;
  if (in.uiSprites != nullptr && in.fonts != nullptr) {
    art = MenuArt::Load(*in.uiSprites, *in.fonts, canvasScale);
  }
  engine::Transform& root = canvas.transform();

  const AudioSO* openSound = assets.Find<AudioSO>(MENU_OPEN_SOUND);
  const AudioSO* closeSound = assets.Find<AudioSO>(MENU_CLOSE_SOUND);
  auto menu = [&](Menu& m, StringVariable* id, bool backKey, bool sounds = true) {
    m.id = id;
    m.onCloseMenuEvent = channels.onCloseMenuEvent;
    m.openMenuEvent = channels.openMenuEvent;
    m.openMenuAudioSO = sounds ? openSound : nullptr;
    m.closeMenuAudioSO = sounds ? closeSound : nullptr;
    m.canCloseWithAndroidBackButton = backKey;
    layout.menus.push_back(&m);
  };

  // The in-play display: a run passes through it without a sound.
  InGameUi& inGame = InGameUi::Build(root, art);
  layout.inGameUi = &inGame;
  menu(inGame, ids.inGameUi, false, false);
  inGame.levelCompleteEvent = channels.levelCompleteEvent;
  inGame.playerStateSO = in.playerState;
  inGame.gameStateSO = in.gameState;
  inGame.dynamicPoolSO = in.pool;
  ScoreEffect::TemplateSettings popups;
  popups.audioPlaySfxEvent = channels.playSfxEvent;
  popups.scorePointAudioSO = assets.Find<AudioSO>(SCORE_SOUND);
  popups.dynamicPoolSO = in.pool;
  popups.translator = [](std::string_view key) { return StringExtension::Translate(key); };
  if (in.fonts != nullptr) {
    // "BONUS!" reads in the language's own script, like every other label.
    const engine::FontRegistry* fonts = in.fonts;
    popups.decorate = [fonts](ScoreEffect& popup) {
      auto& locale = popup.gameObject().AddComponent<LocaleText>();
      locale.label = popup.scoreText;
      locale.englishFontAsset = fonts->Get(engine::FontRole::Latin, true);
      locale.chineseFontAsset = fonts->Get(engine::FontRole::Chinese, true);
    };
  }
  inGame.scoreEffectPrefab = &ScoreEffect::CreateTemplate(assets, "ScoreEffect", std::move(popups));
  inGame.startScoreEffect = [](GameObject& popup, engine::Vector2 position, ScoreData data) {
    if (auto* effect = popup.GetComponent<ScoreEffect>()) {
      effect->Init(position, data);
    }
  };
  {
    auto& listener = inGame.gameObject().AddComponent<GameEventListener>();
    listener.SetGameEvent(channels.updateScoreEvent);
    listener.GetResponse().AddFixed(&inGame, &InGameUi::UpdateScore, false);
  }
  AnswerTyped<Vector2ScoreDataGameEventListener>(
      inGame.gameObject(), channels.spawnScoreEffectEvent, &inGame, &InGameUi::SpawnScore);

  StartMenu& start = StartMenu::Build(root, art);
  layout.startMenu = &start;
  menu(start, ids.startMenu, false);
  start.gameStartEvent = channels.gameStartEvent;
  start.playerPrefSO = in.playerPrefs;
  start.levelMenuID = ids.levelMenu;
  start.settingsMenuID = ids.settingsMenu;
  start.soundButton->playerPrefSO = in.playerPrefs;
  start.soundButton->updateSfxVolumeEvent = channels.updateSfxVolumeEvent;
  start.soundButton->updateBgmVolumeEvent = channels.updateBgmVolumeEvent;
  Answer(start.gameObject(), channels.refreshPlayerInfoEvent, &start, &StartMenu::UpdatePlayerInfo);

  GameOverMenu& gameOver = GameOverMenu::Build(root, art);
  layout.gameOverMenu = &gameOver;
  menu(gameOver, ids.gameOverMenu, false);
  gameOver.gameStateSO = in.gameState;
  gameOver.playerStateSO = in.playerState;
  gameOver.gamePendingEvent = channels.gamePendingEvent;
  gameOver.revivePlayerEvent = channels.revivePlayerEvent;
  if (gameOver.reviveButton != nullptr) {
    auto& video = gameOver.reviveButton->gameObject().AddComponent<VideoAdsButton>();
    video.loadingText = &art.Text("LoadingText", gameOver.reviveButton->transform(), "", 40,
                                  {0.5f, 0}, {0, -30}, {440, 60}, engine::Color::White());
    video.loadingText->SetOutline({3.0f, MenuArt::INK});
    UILocalization::Attach(*video.loadingText, "Loading");
    video.loadingText->gameObject().SetActive(false);
    GameDelegate revive;
    revive.Add(&gameOver, &GameOverMenu::OnShowAdsSuccess);
    video.Init(std::move(revive));
    gameOver.resetVideoAdsButton = [&video] { video.Reset(); };
    gameOver.reviveButton->onClick.Add([&video] { video.ShowAds(); });
    layout.reviveVideoButton = &video;
  }

  LevelCompleteMenu& complete = LevelCompleteMenu::Build(root, art);
  layout.levelCompleteMenu = &complete;
  menu(complete, ids.levelCompleteMenu, false);
  complete.gameStateSO = in.gameState;
  complete.playerStateSO = in.playerState;
  complete.playerPrefSO = in.playerPrefs;
  complete.askReviewMenuID = ids.askReviewMenu;
  complete.gamePendingEvent = channels.gamePendingEvent;

  LevelMenu& levels =
      LevelMenu::Build(root, art, assets, in.gameState, in.playerPrefs, channels.gameRestartEvent);
  layout.levelMenu = &levels;
  menu(levels, ids.levelMenu, true);
  levels.dynamicPoolSO = in.pool;

  SettingsMenu::Parts settingsParts;
  settingsParts.fonts = in.fonts;
  settingsParts.sprites = in.uiSprites;
  settingsParts.canvasScale = canvasScale;
  settingsParts.playerPrefSO = in.playerPrefs;
  settingsParts.updateLocaleEvent = channels.updateLocaleEvent;
  settingsParts.updateSfxVolumeEvent = channels.updateSfxVolumeEvent;
  settingsParts.updateBgmVolumeEvent = channels.updateBgmVolumeEvent;
  SettingsMenu& settings = SettingsMenu::Build(root, settingsParts);
  layout.settingsMenu = &settings;
  menu(settings, ids.settingsMenu, true);

  AskReviewMenu& review = AskReviewMenu::Build(root, art);
  layout.askReviewMenu = &review;
  // The back key closes the prompt without an answer: it comes again at the next chance.
  menu(review, ids.askReviewMenu, true);
  review.playerPrefSO = in.playerPrefs;

  MessageMenu& message = MessageMenu::Build(root, art);
  layout.messageMenu = &message;
  menu(message, ids.messageMenu, true);

  // The blocker: a clear cover over everything while the player waits on the server.
  Blocker& blocker = MenuArt::CreateMenu<Blocker>("Blocker", root);
  blocker.gameObject().AddComponent<engine::UiImage>().SetColor({0.0f, 0.0f, 0.0f, 0.0f});
  blocker.gameObject().SetActive(false);
  layout.blocker = &blocker;
  menu(blocker, ids.blocker, false, false);

  // The background preload's label, at the foot of the screen over every menu.
  engine::UiText& loading = art.Text("PreloadLoadingText", root, "", 40, {0.5f, 0}, {0, 60},
                                     {900, 70}, engine::Color::White());
  loading.SetOutline({3.0f, MenuArt::INK});
  UILocalization::Attach(loading, "Loading");
  loading.gameObject().SetActive(false);
  layout.loadingText = &loading.gameObject();

  StyleLabelsByScript(canvas, in.fonts, channels.updateLocaleEvent);

  GameObject& managerObject = scene.CreateObject("MenuManager", &canvas.transform());
  MenuManager* manager = &managerObject.AddComponent<MenuManager>();
  layout.manager = manager;
  manager->menus = layout.menus;
  manager->playSfxEvent = channels.playSfxEvent;
  using OpenById = void (MenuManager::*)(std::string_view);
  using OpenWithData = void (MenuManager::*)(std::string_view, std::string_view, bool);
  {
    // The menus' texts follow the language the start-up read, before the first menu opens.
    auto& listener = managerObject.AddComponent<GameEventListener>();
    listener.SetGameEvent(channels.initManagerEvent);
    listener.GetResponse().Add(manager, &MenuManager::Init);
    listener.GetResponse().Add(manager, &MenuManager::UpdateLocalization);
  }
  Answer(managerObject, channels.updateLocaleEvent, manager, &MenuManager::UpdateLocalization);
  AnswerTyped<StringGameEventListener>(managerObject, channels.openMenuEvent, manager,
                                       static_cast<OpenById>(&MenuManager::OpenMenu));
  AnswerTyped<StringGameEventListener>(managerObject, channels.closeMenuEvent, manager,
                                       &MenuManager::CloseMenu);
  AnswerTyped<StringGameEventListener>(managerObject, channels.onCloseMenuEvent, manager,
                                       &MenuManager::OnCloseMenu);
  AnswerTyped<StringStringBoolGameEventListener>(managerObject, channels.openMenuWithDataEvent,
                                                 manager,
                                                 static_cast<OpenWithData>(&MenuManager::OpenMenu));
  return layout;
}

void MenuBuilder::StyleLabelsByScript(engine::Canvas& canvas, const engine::FontRegistry* registry,
                                      GameEvent* updateLocaleEvent) {
  if (registry == nullptr) {
    return;
  }
  const engine::FontRegistry& fonts = *registry;
  const engine::Font* latinBold = fonts.Get(engine::FontRole::Latin, true);
  const engine::Font* chinese = fonts.Get(engine::FontRole::Chinese);
  const engine::Font* chineseBold = fonts.Get(engine::FontRole::Chinese, true);
  auto& listener = canvas.gameObject().AddComponent<GameEventListener>();
  listener.SetGameEvent(updateLocaleEvent);
  std::vector<engine::UiText*> labels;
  canvas.gameObject().GetComponentsInChildren<engine::UiText>(labels, true);
  for (engine::UiText* label : labels) {
    // A label already in a Chinese font names its language in its own script; one that
    // restyles itself already is left to it.
    if (label->font() == chinese || label->font() == chineseBold ||
        label->gameObject().GetComponent<LocaleText>() != nullptr) {
      continue;
    }
    const bool bold = label->font() == latinBold;
    auto& locale = label->gameObject().AddComponent<LocaleText>();
    locale.label = label;
    locale.englishFontAsset = fonts.Get(engine::FontRole::Latin, bold);
    locale.chineseFontAsset = bold ? chineseBold : chinese;
    listener.GetResponse().Add(&locale, &LocaleText::UpdateLocalization);
  }
}

}  // namespace game
