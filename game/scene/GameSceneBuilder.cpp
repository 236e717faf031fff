/*
 * Assembles the playable scene and starts it. Build goes through fixed stages: it checks the
 * services, reads the authored data, creates the shared state, channels and menu ids, and then
 * makes the objects. The world, audio, menus, game flow and online parts are handed the same state
 * objects and channels, which is how they work together without owning each other. Problems in the
 * data are gathered in errors_ and end Build before an object is made. Start hands control to the
 * preloader, which needs a finished Build.
 */
#include "game/scene/GameSceneBuilder.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/app/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/ads/VideoAdsManager.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioSO.h"
#include "game/audio/SoundLoader.h"
#include "game/core/AudioSOGameEventListener.h"
#include "game/core/BoolGameEvent.h"
#include "game/core/DynamicPoolSO.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/core/StringVariable.h"
#include "game/data/CountryCodeCollection.h"
#include "game/data/PlayerPrefSO.h"
#include "game/data/SkinCollection.h"
#include "game/gameplay/CameraManager.h"
#include "game/gameplay/GameScene.h"
#include "game/gameplay/GameStateSO.h"
#include "game/gameplay/GameplayPhysics.h"
#include "game/gameplay/InputManager.h"
#include "game/gameplay/ParticlesSO.h"
#include "game/gameplay/PlayerStateSO.h"
#include "game/levels/CountryThemeCollectionSO.h"
#include "game/levels/LevelCollectionSO.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/LevelSO.h"
#include "game/levels/ThemeLoader.h"
#include "game/network/NetworkManager.h"
#include "game/network/Preloader.h"
#include "game/scene/ArtLoader.h"
#include "game/scene/BackgroundTemplates.h"
#include "game/scene/BuildingTemplates.h"
#include "game/scene/MenuBuilder.h"
#include "game/scene/OnlineBuilder.h"
#include "game/scene/PlayerPrefRecordStore.h"
#include "game/scene/SceneWiring.h"
#include "game/skins/ImageLoader.h"
#include "game/skins/PlayerSkin.h"
#include "game/ui/Menu.h"
#include "game/ui/localization/LocalizationService.h"
#include "protocol/JsonReader.h"
#include "protocol/ProtocolLog.h"

namespace game {
namespace {

using engine::GameObject;

// The sound names of sounds.json the scene uses.
constexpr const char* BGM_SOUND = "bgm";

// Takes over the errors and leaves the warnings behind, so a result that holds nothing but
// warnings does not make LoadData fail.
void Append(std::vector<std::string>& into, const protocol::DataLoadResult& result) {
  into.insert(into.end(), result.errors.begin(), result.errors.end());
}

}  // namespace

void GameSceneBuilder::RouteProtocolLog() {
  // The sink captures nothing, so it does not depend on the builder that installed it. Any level
  // other than Error is written as a warning.
  protocol::ProtocolLog::SetSink([](protocol::ProtocolLog::Level level, std::string_view line) {
    engine::Log::Write(level == protocol::ProtocolLog::Level::Error ? engine::LogLevel::Error
                                                                    : engine::LogLevel::Warning,
                       line);
  });
}

GameSceneBuilder::GameSceneBuilder(Services services) : services_(std::move(services)) {
  // Routing comes before any file is read, so that problems met in LoadData already reach the
  // engine's log.
  RouteProtocolLog();
}

GameSceneBuilder::~GameSceneBuilder() {
  // The menu pictures go with the scene's sprites.
  ImageLoader::Attach(nullptr, nullptr, 1.0f);
}

bool GameSceneBuilder::Build() {
  // A repeated call after a success changes nothing and reports success again, so the assets and
  // objects are not created twice.
  if (built_) {
    return true;
  }
  // These four are dereferenced later without further checks. The audio system, UI sprites, fonts
  // and HTTP client may be null.
  if (services_.engine == nullptr || services_.textures == nullptr ||
      services_.preferences == nullptr || services_.credentials == nullptr) {
    errors_.push_back("The scene needs the engine, its textures and the preference stores");
    return false;
  }
  if (!LoadData()) {
    for (const std::string& error : errors_) {
      engine::Log::Error(error);
    }
    return false;
  }
  CreateAssets();
  BuildObjects();
  built_ = true;
  return true;
}

// The order of the files follows their dependencies: the manifest feeds the art loader and the
// templates, the themes look templates up by name, and the levels refer to the themes. Errors are
// collected across files instead of stopping at the first, so one run can name several broken
// files. Since errors_ is never cleared, one entry in it is enough for a false result.
bool GameSceneBuilder::LoadData() {
  engine::Engine& e = *services_.engine;
  engine::AssetRegistry& assets = e.assets();
  const std::filesystem::path data = services_.assetDir / "data";

  protocol::DataLoadResult manifestResult;
  manifest_ = SpriteManifest::LoadFile(data / "sprites.json", services_.assetDir, manifestResult);
  Append(errors_, manifestResult);
  // This is the one early exit: without a manifest there is nothing to make the art loader or the
  // templates from.
  if (!manifest_) {
    return false;
  }
  // The building recipes keep a reference to this loader, so it lives on the heap under one fixed
  // address. manifest_ is declared before art_ and is therefore destroyed after it.
  art_ = std::make_unique<ArtLoader>(*services_.textures, *manifest_);
  const protocol::DataLoadResult buildings = BuildingTemplates::Register(assets, *art_);
  // The whole result is logged here because Append passes on errors alone; a template name used
  // twice would otherwise go unnoticed.
  protocol::JsonReader::LogAll(buildings);
  Append(errors_, buildings);

  particles_ = &assets.Create<ParticlesSO>("ParticlesSO");
  Append(errors_, BackgroundTemplates::RegisterAll(e, *services_.textures, *manifest_, *particles_,
                                                   services_.assetDir));

  // Without an audio system the sounds are not loaded, and later lookups by sound name have to
  // cope with null.
  if (services_.audio != nullptr) {
    Append(errors_, SoundLoader::LoadFile(data / "sounds.json", services_.assetDir / "sounds",
                                          *services_.audio, assets));
  }

  skins_ = &assets.Create<SkinCollection>("skins.json");
  protocol::DataLoadResult skins;
  const std::optional<std::string> skinText =
      protocol::JsonReader::ReadText(data / "skins.json", "skins.json", skins);
  // A missing text is not parsed, so an unreadable file does not also get the message about skins
  // that do not read.
  if (skinText && !skins_->LoadArray(*skinText)) {
    skins.errors.push_back("skins.json: the skins do not read (see the log)");
  }
  Append(errors_, skins);

  themes_ = &assets.Create<CountryThemeCollectionSO>("CountryThemeCollectionSO");
  levels_ = &assets.Create<LevelCollectionSO>("LevelCollectionSO");
  // Themes name their templates as text, and this lookup resolves the names. The building and
  // background templates must be registered by now, or their names would not be found.
  const TemplateLookup lookup = [&assets](std::string_view name) {
    return assets.Find<engine::Template>(name);
  };
  const protocol::DataLoadResult themes =
      ThemeLoader::LoadFile(data / "themes.json", lookup, assets, *themes_);
  Append(errors_, themes);
  // Levels are read against the loaded themes. After a failed themes file they would be checked
  // against an incomplete collection, so they are left out.
  if (themes.ok()) {
    Append(errors_, LevelLoader::LoadFile(data / "levels.json", *themes_, assets, *levels_));
  }

  protocol::DataLoadResult countries;
  if (const std::optional<std::string> text = protocol::JsonReader::ReadText(
          data / "country_codes.json", "country_codes.json", countries)) {
    // Parsing serves as a check here and its result is dropped. The text itself is kept, because
    // the menu builder takes the list in that form.
    if (CountryCodeCollection::FromArrayText(*text)) {
      countryCodes_ = *text;
    } else {
      countries.errors.push_back("country_codes.json: not a list of countries (see the log)");
    }
  }
  Append(errors_, countries);
  return errors_.empty();
}

void GameSceneBuilder::CreateAssets() {
  engine::AssetRegistry& assets = services_.engine->assets();
  gameState_ = &assets.Create<GameStateSO>("GameStateSO");
  playerState_ = &assets.Create<PlayerStateSO>("PlayerStateSO");
  playerPrefs_ = &assets.Create<PlayerPrefSO>("PlayerPrefSO");
  pool_ = &assets.Create<DynamicPoolSO>("DynamicPoolSO");
  playerPrefs_->Attach(*services_.preferences, *services_.credentials);
  // The function is handed over now, although the LocalizationService object is not created until
  // BuildObjects.
  playerPrefs_->SetStartLanguage(&LocalizationService::ShowStartLanguage);
  playerPrefs_->SetLastStage(LevelCollectionSO::MAX_STAGE);
  // The game flow reaches the player record through this store, which wraps playerPrefs_. It
  // therefore has to be made after the record asset and kept by the builder.
  recordStore_ = std::make_unique<PlayerPrefRecordStore>(*playerPrefs_);
  channels_ = SceneChannels::Create(assets);
  // Makes a string asset named after the id with "ID" added, whose value is the bare id:
  // "StartMenu" gives the asset "StartMenuID" holding "StartMenu". The registry has the variable,
  // and the builder keeps a pointer to it.
  auto menuID = [&assets](const char* id) {
    auto& variable = assets.Create<StringVariable>(std::string(id) + "ID");
    variable.SetValue(id);
    return &variable;
  };
  startMenuID_ = menuID(START_MENU_ID);
  inGameUiID_ = menuID(IN_GAME_UI_ID);
  gameOverMenuID_ = menuID(GAME_OVER_MENU_ID);
  levelCompleteMenuID_ = menuID(LEVEL_COMPLETE_MENU_ID);
  levelMenuID_ = menuID(LEVEL_MENU_ID);
  settingsMenuID_ = menuID(SETTINGS_MENU_ID);
  askReviewMenuID_ = menuID(ASK_REVIEW_MENU_ID);
  messageMenuID_ = menuID(MESSAGE_MENU_ID);
  blockerID_ = menuID(BLOCKER_ID);
  gachaMenuID_ = menuID(GACHA_MENU_ID);
  accountMenuID_ = menuID(ACCOUNT_MENU_ID);
  syncDataMenuID_ = menuID(SYNC_DATA_MENU_ID);
}

void GameSceneBuilder::BuildObjects() {
  engine::Engine& e = *services_.engine;
  engine::Scene& scene = e.scene();
  // The batch lasts until this function returns, so the objects made by the helper calls below
  // fall inside it too. Code such as GachaMenuBuilder requires its caller to have one open.
  engine::Scene::Batch batch(scene);
  // Missing physics is reported and the build goes on, so the menus still come up.
  if (auto* physics = e.Find<engine::PhysicsWorld>()) {
    GameplayPhysics::ApplyToWorld(*physics);
  } else {
    engine::Log::Warning("The scene has no physics world: nothing will fall or land");
  }

  const WorldBuilder::Inputs world = WorldInputs();
  // BuildCamera returns the world record, and the next two calls are given the same record to work
  // on. The camera step has to come first, because its assignment replaces whatever world_ held
  // before.
  world_ = WorldBuilder::BuildCamera(world);
  // The localization service lives in the scene; the menus ask it for their texts.
  scene.CreateObject("LocalizationService").AddComponent<LocalizationService>();
  WorldBuilder::BuildPlayer(world, world_);
  WorldBuilder::BuildStage(world, world_);

  GameObject& inputObject = scene.CreateObject("InputManager");
  auto& input = inputObject.AddComponent<InputManager>();
  input.mouseDownEvent = channels_.mouseDownEvent;
  input.mouseUpEvent = channels_.mouseUpEvent;

  WorldBuilder::BuildScenery(world);
  BuildAudio();
  // The menus come before the last two steps for a reason: BuildStartUp copies menuManager_ and
  // the loading text, which BuildMenus sets. Likewise BuildFlow copies the player controller,
  // camera manager and skin out of world_, so the world must be complete by then. Called earlier,
  // they would take over pointers that are still null.
  BuildMenus();
  BuildFlow();
  BuildStartUp();
}

WorldBuilder::Inputs GameSceneBuilder::WorldInputs() const {
  WorldBuilder::Inputs in;
  in.scene = &services_.engine->scene();
  in.assets = &services_.engine->assets();
  in.channels = &channels_;
  in.art = art_.get();
  // Taking the address needs a loaded manifest, which holds because Build does not get here after
  // a failed LoadData. The pointers to channels_ and manifest_ lead into the builder itself, one
  // reason why it may be neither copied nor moved.
  in.manifest = &*manifest_;
  in.gameState = gameState_;
  in.playerState = playerState_;
  in.playerPrefs = playerPrefs_;
  in.skins = skins_;
  in.levels = levels_;
  in.pool = pool_;
  return in;
}

void GameSceneBuilder::BuildAudio() {
  engine::Engine& e = *services_.engine;
  engine::Scene& scene = e.scene();
  engine::AssetRegistry& assets = e.assets();

  GameObject& audioObject = scene.CreateObject("AudioManager");
  audioManager_ = &audioObject.AddComponent<AudioManager>();
  audioManager_->dynamicPoolSO = pool_;
  audioManager_->playerPrefSO = playerPrefs_;
  GameObject& music = scene.CreateObject("Music", &audioObject.transform());
  auto& bgm = music.AddComponent<engine::AudioSource>();
  bgm.SetLoop(true);
  bgm.SetMusic(true);
  audioManager_->bgmAudioSource = &bgm;
  // Sound effects get their sources from this template. The recipe has to add an AudioSource,
  // since the template is wrapped as a TemplateOf that component below.
  const auto& source = assets.Create<engine::Template>(
      "SfxAudioSource",
      engine::Template::Recipe([](engine::Scene& s, engine::Transform* parent) -> GameObject& {
        GameObject& o = s.CreateObject("SfxAudioSource", parent);
        o.AddComponent<engine::AudioSource>();
        return o;
      }));
  audioManager_->sfxAudioSourcePrefab = engine::TemplateOf<engine::AudioSource>(&source);

  Answer(audioObject, audioManager_,
         {{channels_.initManagerEvent, &AudioManager::Init},
          {channels_.updateSfxVolumeEvent, &AudioManager::UpdateSfxVolume},
          {channels_.updateBgmVolumeEvent, &AudioManager::UpdateBgmVolume}});
  // These two channels carry the sound to play or stop, so they need the typed listener; the three
  // above carry no value.
  AnswerTyped<AudioSOGameEventListener>(audioObject, channels_.playSfxEvent, audioManager_,
                                        &AudioManager::PlaySfx);
  AnswerTyped<AudioSOGameEventListener>(audioObject, channels_.stopSfxEvent, audioManager_,
                                        &AudioManager::StopSfx);
  // The music starts as the scene is entered.
  if (const AudioSO* track = assets.Find<AudioSO>(BGM_SOUND)) {
    auto& listener = audioObject.AddComponent<GameEventListener>();
    listener.SetGameEvent(channels_.enterSceneEvent);
    // The enter-scene channel carries no value, so the track is bound to the response here and
    // passed to PlayBgm when the event is raised.
    listener.GetResponse().AddFixed(audioManager_, &AudioManager::PlayBgm, track);
  }
}

void GameSceneBuilder::BuildMenus() {
  MenuBuilder::Inputs in;
  in.engine = services_.engine;
  in.uiSprites = services_.uiSprites;
  in.fonts = services_.fonts;
  in.channels = &channels_;
  // The ids are matched by position and all have the same type, so a swapped pair would compile
  // and give two menus each other's id. The sequence also differs from the one in CreateAssets:
  // the gacha id stands last here, after the account and sync ids.
  in.ids = {startMenuID_, inGameUiID_,     gameOverMenuID_,  levelCompleteMenuID_,
            levelMenuID_, settingsMenuID_, askReviewMenuID_, messageMenuID_,
            blockerID_,   accountMenuID_,  syncDataMenuID_,  gachaMenuID_};
  in.countryCodes = countryCodes_;
  in.gameState = gameState_;
  in.playerState = playerState_;
  in.playerPrefs = playerPrefs_;
  in.pool = pool_;
  in.textures = services_.textures;
  in.skins = skins_;
  in.manifest = &*manifest_;
  menus_ = MenuBuilder::Build(in);
  menuManager_ = menus_.manager;
}

// Fills the game flow with the state, menu ids, channels and world parts made by the earlier
// steps, then subscribes it to the channels that drive a run. From here on GameScene is steered by
// events and not by direct calls from the builder.
void GameSceneBuilder::BuildFlow() {
  engine::Scene& scene = services_.engine->scene();
  GameObject& flowObject = scene.CreateObject("GameScene");
  gameScene_ = &flowObject.AddComponent<GameScene>();
  GameScene& g = *gameScene_;
  g.gameStateSO = gameState_;
  g.playerPrefSO = recordStore_.get();
  g.playerStateSO = playerState_;
  g.levelCollectionSO = levels_;
  g.inGameUiID = inGameUiID_;
  g.gameOverMenuID = gameOverMenuID_;
  g.startMenuID = startMenuID_;
  g.levelCompleteMenuID = levelCompleteMenuID_;
  g.levelMenuID = levelMenuID_;
  g.openMenuEvent = channels_.openMenuEvent;
  g.closeMenuEvent = channels_.closeMenuEvent;
  g.networkSaveMeEvent = channels_.networkSaveMeEvent;
  g.gamePrepareStartEvent = channels_.gamePrepareStartEvent;
  g.mouseDownEvent = channels_.mouseDownEvent;
  g.playerController = world_.playerController;
  g.cameraManager = world_.cameraManager;
  // Pending and restart share one answer, so both channels lead to GamePending. Anything added
  // there takes effect for a restart as well.
  Answer(flowObject, gameScene_,
         {{channels_.gameStartEvent, &GameScene::GameStart},
          {channels_.gamePendingEvent, &GameScene::GamePending},
          {channels_.gameRestartEvent, &GameScene::GamePending},
          {channels_.gameOverEvent, &GameScene::GameOver},
          {channels_.revivePlayerEvent, &GameScene::RevivePlayer},
          {channels_.levelCompleteEvent, &GameScene::LevelComplete},
          // Raised once at start-up, after the managers' init: the menus are registered by then.
          {channels_.enterSceneEvent, &GameScene::Init}});
  // A skin put on in the gacha shows on the character behind the menus at once.
  Answer(flowObject, channels_.refreshPlayerInfoEvent, world_.playerSkin, &PlayerSkin::UpdateSkin);
  // The start menu and the level-complete menu come up on these: the pictures of the stage to
  // be played next are made while they are up rather than when it is laid out.
  for (GameEvent* menuUp : {channels_.enterSceneEvent, channels_.levelCompleteEvent}) {
    // Each of the two events gets a listener of its own, since a listener is set to one channel.
    auto& prefetch = flowObject.AddComponent<GameEventListener>();
    prefetch.SetGameEvent(menuUp);
    // The response is registered for gameScene_ but runs on the builder through the captured this,
    // so the builder must still be alive whenever one of these events is raised.
    prefetch.GetResponse().Add(gameScene_, [this] { PrefetchStageArt(); });
  }
  scene.CreateObject("VideoAdsManager").AddComponent<VideoAdsManager>();
}

void GameSceneBuilder::PrefetchStageArt() {
  // The current stage is laid out (or stays) as the menu comes up; the one after it is next.
  const int next = gameState_->currentStage + 1;
  // Past the end of the stages there is nothing to prepare, and the lookup below is not asked for
  // a stage out of range.
  if (!LevelCollectionSO::IsStageInRange(next)) {
    return;
  }
  // A stage without a level is skipped quietly, as prefetching just saves time later and is not
  // needed for correct play.
  if (const LevelSO* level = levels_->GetCurrentLevelSO(next)) {
    for (const Country country : level->Countries) {
      art_->PrefetchCountry(CountryName(country));
    }
  }
}

// Both online parts are built from the same inputs, so they share the state, channels and menu
// ids. The HTTP client is passed on even when it is null, which stands for offline play.
void GameSceneBuilder::BuildStartUp() {
  OnlineBuilder::Inputs in;
  in.scene = &services_.engine->scene();
  in.channels = &channels_;
  in.http = services_.http;
  in.developmentServer = services_.developmentServer;
  in.gameState = gameState_;
  in.playerPrefs = playerPrefs_;
  in.pool = pool_;
  in.skins = skins_;
  in.levels = levels_;
  in.themes = themes_;
  in.menuManager = menuManager_;
  in.loadingText = menus_.loadingText;
  in.startMenuID = startMenuID_;
  in.messageMenuID = messageMenuID_;
  in.syncDataMenuID = syncDataMenuID_;
  in.blockerID = blockerID_;
  preloader_ = &OnlineBuilder::BuildPreloader(in);
  network_ = &OnlineBuilder::BuildNetwork(in);
}

void GameSceneBuilder::Start() {
  // Calling this before a successful Build, or a second time, does nothing.
  if (!built_ || started_) {
    return;
  }
  // The flag is set before StartUp runs, so a call to Start made from within the start-up returns
  // at once and does not begin it again.
  started_ = true;
  preloader_->StartUp();
}

}  // namespace game
