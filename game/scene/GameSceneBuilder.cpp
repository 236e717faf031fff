#include "game/scene/GameSceneBuilder.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/app/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteResolver.h"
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
#include "game/core/ParticleSystemGameEventListener.h"
#include "game/core/ParticleSystemVector3GameEventListener.h"
#include "game/core/StringVariable.h"
#include "game/core/Vector2BoolIntGameEventListener.h"
#include "game/data/CountryCodeCollection.h"
#include "game/data/PlayerPrefSO.h"
#include "game/data/SkinCollection.h"
#include "game/gameplay/Background.h"
#include "game/gameplay/BackgroundItem.h"
#include "game/gameplay/BackgroundSpawner.h"
#include "game/gameplay/Building.h"
#include "game/gameplay/BuildingScoreTrigger.h"
#include "game/gameplay/BuildingSpawner.h"
#include "game/gameplay/CameraManager.h"
#include "game/gameplay/GameScene.h"
#include "game/gameplay/GameStateSO.h"
#include "game/gameplay/GameplayPhysics.h"
#include "game/gameplay/Ground.h"
#include "game/gameplay/InputManager.h"
#include "game/gameplay/LeftBound.h"
#include "game/gameplay/ParticlesEffectsManager.h"
#include "game/gameplay/ParticlesSO.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/PlayerStateSO.h"
#include "game/gameplay/ScoreEffect.h"
#include "game/gameplay/SimulationWindow.h"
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
using engine::Vector3;

// The play camera: 20 world units of view height, looking down z from in front of the row.
constexpr float ORTHOGRAPHIC_SIZE = 10.0f;
constexpr float CAMERA_Z = -10.0f;
// The picture's feet stand on the capsule's bottom: the art's feet are 0.6 below its origin.
constexpr float ART_FEET_BELOW_ORIGIN = 0.6f;
// How far ahead of the character each backdrop row is kept filled.
constexpr float BACKDROP_SPAWN_DISTANCE = 16.0f;
// The sound names of sounds.json the scene uses.
constexpr const char* BGM_SOUND = "bgm";

void Append(std::vector<std::string>& into, const protocol::DataLoadResult& result) {
  into.insert(into.end(), result.errors.begin(), result.errors.end());
}

}  // namespace

void GameSceneBuilder::RouteProtocolLog() {
  protocol::ProtocolLog::SetSink([](protocol::ProtocolLog::Level level, std::string_view line) {
    engine::Log::Write(level == protocol::ProtocolLog::Level::Error ? engine::LogLevel::Error
                                                                    : engine::LogLevel::Warning,
                       line);
  });
}

GameSceneBuilder::GameSceneBuilder(Services services) : services_(std::move(services)) {
  RouteProtocolLog();
}

GameSceneBuilder::~GameSceneBuilder() {
  // The menu pictures go with the scene's sprites.
  ImageLoader::Attach(nullptr, nullptr, 1.0f);
}

bool GameSceneBuilder::Build() {
  if (built_) {
    return true;
  }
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
  BuildWorld();
  built_ = true;
  return true;
}

bool GameSceneBuilder::LoadData() {
  engine::Engine& e = *services_.engine;
  engine::AssetRegistry& assets = e.assets();
  const std::filesystem::path data = services_.assetDir / "data";

  protocol::DataLoadResult manifestResult;
  manifest_ = SpriteManifest::LoadFile(data / "sprites.json", services_.assetDir, manifestResult);
  Append(errors_, manifestResult);
  if (!manifest_) {
    return false;
  }
  art_ = std::make_unique<ArtLoader>(*services_.textures, *manifest_);
  const protocol::DataLoadResult buildings = BuildingTemplates::Register(assets, *art_);
  protocol::JsonReader::LogAll(buildings);
  Append(errors_, buildings);

  particles_ = &assets.Create<ParticlesSO>("ParticlesSO");
  Append(errors_, BackgroundTemplates::RegisterAll(e, *services_.textures, *manifest_, *particles_,
                                                   services_.assetDir));

  if (services_.audio != nullptr) {
    Append(errors_, SoundLoader::LoadFile(data / "sounds.json", services_.assetDir / "sounds",
                                          *services_.audio, assets));
  }

  skins_ = &assets.Create<SkinCollection>("skins.json");
  protocol::DataLoadResult skins;
  const std::optional<std::string> skinText =
      protocol::JsonReader::ReadText(data / "skins.json", "skins.json", skins);
  if (skinText && !skins_->LoadArray(*skinText)) {
    skins.errors.push_back("skins.json: the skins do not read (see the log)");
  }
  Append(errors_, skins);

  themes_ = &assets.Create<CountryThemeCollectionSO>("CountryThemeCollectionSO");
  levels_ = &assets.Create<LevelCollectionSO>("LevelCollectionSO");
  const TemplateLookup lookup = [&assets](std::string_view name) {
    return assets.Find<engine::Template>(name);
  };
  const protocol::DataLoadResult themes =
      ThemeLoader::LoadFile(data / "themes.json", lookup, assets, *themes_);
  Append(errors_, themes);
  if (themes.ok()) {
    Append(errors_, LevelLoader::LoadFile(data / "levels.json", *themes_, assets, *levels_));
  }

  protocol::DataLoadResult countries;
  if (const std::optional<std::string> text = protocol::JsonReader::ReadText(
          data / "country_codes.json", "country_codes.json", countries)) {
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
  playerPrefs_->SetStartLanguage(&LocalizationService::ShowStartLanguage);
  playerPrefs_->SetLastStage(LevelCollectionSO::MAX_STAGE);
  recordStore_ = std::make_unique<PlayerPrefRecordStore>(*playerPrefs_);
  channels_ = SceneChannels::Create(assets);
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

void GameSceneBuilder::BuildWorld() {
  engine::Engine& e = *services_.engine;
  engine::Scene& scene = e.scene();
  engine::Scene::Batch batch(scene);
  if (auto* physics = e.Find<engine::PhysicsWorld>()) {
    GameplayPhysics::ApplyToWorld(*physics);
  } else {
    engine::Log::Warning("The scene has no physics world: nothing will fall or land");
  }

  cameraObject_ = &scene.CreateObject("Main Camera");
  cameraObject_->SetTag(engine::Camera::MAIN_CAMERA_TAG);
  cameraObject_->transform().SetPosition({0.0f, 1.0f, CAMERA_Z});
  camera_ = &cameraObject_->AddComponent<engine::Camera>();
  camera_->SetOrthographicSize(ORTHOGRAPHIC_SIZE);

  // The ground and the left bound ride with the camera, so a fall anywhere along the row ends
  // on the ground and the view's left edge stays closed; a new screen size places them anew.
  const engine::Sprite* groundSprite = art_->WorldSprite("ground");
  GameObject& groundObject = scene.CreateObject("Ground", &cameraObject_->transform());
  groundObject.SetTag(std::string(Ground::GROUND_TAG));
  groundObject.AddComponent<engine::BoxCollider2D>();
  groundObject.AddComponent<engine::SpriteRenderer>().SetSprite(groundSprite);
  auto& ground = groundObject.AddComponent<Ground>();
  Answer(groundObject, channels_.resolutionChangedEvent, &ground, &Ground::Init);
  GameObject& boundObject = scene.CreateObject("LeftBound", &cameraObject_->transform());
  boundObject.SetTag(std::string(LeftBound::LEFT_BOUND_TAG));
  boundObject.AddComponent<engine::BoxCollider2D>();
  auto& bound = boundObject.AddComponent<LeftBound>();
  Answer(boundObject, channels_.resolutionChangedEvent, &bound, &LeftBound::Init);

  // The localization service lives in the scene; the menus ask it for their texts.
  scene.CreateObject("LocalizationService").AddComponent<LocalizationService>();

  BuildPlayer();

  cameraManager_ = &cameraObject_->AddComponent<CameraManager>();
  cameraManager_->gameStateSO = gameState_;
  cameraManager_->resolutionChangedEvent = channels_.resolutionChangedEvent;
  cameraManager_->followTransform = &player_->transform();

  flag_ = &scene.CreateObject("Flag");
  auto& flagPicture = flag_->AddComponent<engine::SpriteRenderer>();
  flagPicture.SetSprite(art_->WorldSprite("flag"));
  flagPicture.SetSortingOrder(manifest_->SortingOrder("flag"));

  GameObject& spawnerObject = scene.CreateObject("BuildingSpawner");
  buildingSpawner_ = &spawnerObject.AddComponent<BuildingSpawner>();
  buildingSpawner_->dynamicPoolSO = pool_;
  buildingSpawner_->levelCollectionSO = levels_;
  buildingSpawner_->gameStateSO = gameState_;
  buildingSpawner_->flag = flag_;
  Answer(spawnerObject, channels_.gamePrepareStartEvent, buildingSpawner_, &BuildingSpawner::Init);
  simulationWindow_ = &spawnerObject.AddComponent<SimulationWindow>();
  simulationWindow_->followTransform = &player_->transform();
  simulationWindow_->buildingSpawner = buildingSpawner_;

  GameObject& inputObject = scene.CreateObject("InputManager");
  auto& input = inputObject.AddComponent<InputManager>();
  input.mouseDownEvent = channels_.mouseDownEvent;
  input.mouseUpEvent = channels_.mouseUpEvent;

  BuildScenery();
  BuildAudio();
  BuildMenus();
  BuildFlow();
  BuildStartUp();
}

void GameSceneBuilder::BuildPlayer() {
  engine::Engine& e = *services_.engine;
  engine::Scene& scene = e.scene();
  engine::AssetRegistry& assets = e.assets();
  rig_ = CharacterRig::Build(assets, *art_);
  for (const std::string& label : rig_.skins) {
    rig_.AddSkin(*art_, label);
  }

  player_ = &scene.CreateObject("Player");
  player_->SetTag("Player");
  playerBody_ = &player_->AddComponent<engine::RigidBody2D>();
  playerCapsule_ = &player_->AddComponent<engine::CapsuleCollider2D>();
  GameplayPhysics::ApplyToPlayer(*playerBody_, *playerCapsule_);
  player_->AddComponent<engine::SpriteLibrary>().SetSpriteLibraryAsset(rig_.library);
  auto& animator = player_->AddComponent<engine::Animator>();
  animator.SetController(rig_.controller);

  // The picture: the parts of the rig under one object that turns toward the flight.
  GameObject& avatar =
      scene.CreateObject(std::string(CharacterRig::AVATAR_NAME), &player_->transform());
  const float feetBelowOrigin = playerCapsule_->size().y * 0.5f - playerCapsule_->offset().y;
  avatar.transform().SetLocalPosition({0.0f, ART_FEET_BELOW_ORIGIN - feetBelowOrigin, 0.0f});
  const int characterOrder = manifest_->SortingOrder("character");
  // In the first skin until the character is set up for a run and dressed in the worn one.
  const std::string skin = rig_.skins.empty() ? std::string() : rig_.skins.front();
  for (const CharacterRig::Part& part : rig_.parts) {
    GameObject& piece = scene.CreateObject(part.category, &avatar.transform());
    piece.transform().SetLocalPosition({part.rest.x, part.rest.y, 0.0f});
    piece.AddComponent<engine::SpriteRenderer>().SetSortingOrder(characterOrder + part.order);
    piece.AddComponent<engine::SpriteResolver>().SetCategoryAndLabel(part.category, skin);
  }
  playerSkin_ = &player_->AddComponent<PlayerSkin>();
  playerSkin_->playerPrefSO = playerPrefs_;
  playerSkin_->skinCollection = skins_;
  playerSkin_->bodiesWithSkins = {&avatar};

  playerController_ = &player_->AddComponent<PlayerController>();

  PlayerController& c = *playerController_;
  c.gameOverEvent = channels_.gameOverEvent;
  c.levelCompleteEvent = channels_.levelCompleteEvent;
  c.updateScoreEvent = channels_.updateScoreEvent;
  c.spawnScoreEffectEvent = channels_.spawnScoreEffectEvent;
  c.playParticleEffectEvent = channels_.playParticleEffectEvent;
  c.stopParticleEffectEvent = channels_.stopParticleEffectEvent;
  c.playSfxEvent = channels_.playSfxEvent;
  c.stopSfxEvent = channels_.stopSfxEvent;
  c.gameStateSO = gameState_;
  c.playerStateSO = playerState_;
  c.jumpSoundEffectSO = assets.Find<AudioSO>("jump");
  c.landSoundEffectSO = assets.Find<AudioSO>("landing");
  c.chargeSoundEffectSO = assets.Find<AudioSO>("charge");
  c.deathSoundEffectSO = assets.Find<AudioSO>("death");
  c.winSoundEffectSO = assets.Find<AudioSO>("win");
  c.avatarImage = &avatar;
  c.animator = &animator;
  c.rb = playerBody_;
  c.capsuleCollider2D = playerCapsule_;
  c.jumpParticle = assets.Find<engine::Template>("particle/jump");
  c.landParticle = assets.Find<engine::Template>("particle/land");
  c.chargeJumpParticle = assets.Find<engine::Template>("particle/charge");
  c.jumpTrailParticle = assets.Find<engine::Template>("particle/trail");
  c.playerSkin.Add(playerSkin_, &PlayerSkin::UpdateSkin);
  AnswerTyped<Vector2BoolIntGameEventListener>(
      *player_, channels_.mouseDownEvent, playerController_, &PlayerController::OnMouseDownEvent);
  AnswerTyped<Vector2BoolIntGameEventListener>(*player_, channels_.mouseUpEvent, playerController_,
                                               &PlayerController::OnMouseUpEvent);

  // The score trigger rides with the character, reaching a little below its feet so that it
  // meets the roof the capsule lands on.
  GameObject& sensor = scene.CreateObject("ScoreTrigger", &player_->transform());
  auto& area = sensor.AddComponent<engine::BoxCollider2D>();
  area.SetSize(GameplayPhysics::SCORE_TRIGGER_SIZE);
  area.SetOffset(GameplayPhysics::SCORE_TRIGGER_OFFSET);
  area.SetIsTrigger(true);
  auto& trigger = sensor.AddComponent<BuildingScoreTrigger>();
  trigger.playerController = playerController_;
  trigger.playerStateSO = playerState_;
  trigger.gameStateSO = gameState_;
  trigger.spawnScoreEffectEvent = channels_.spawnScoreEffectEvent;
  trigger.updateScoreEvent = channels_.updateScoreEvent;
  player_->SetActive(false);
}

void GameSceneBuilder::BuildScenery() {
  engine::Engine& e = *services_.engine;
  engine::Scene& scene = e.scene();
  engine::AssetRegistry& assets = e.assets();

  GameObject& backgroundObject = scene.CreateObject("Background");
  auto& background = backgroundObject.AddComponent<Background>();
  background.gameStateSO = gameState_;
  background.levelCollectionSO = levels_;
  for (const ManifestSprite& entry : manifest_->sprites()) {
    if (entry.kind != "background") {
      continue;
    }
    if (const auto* tpl = assets.Find<engine::Template>(entry.name)) {
      const engine::TemplateOf<BackgroundItem> picture(tpl);
      if (BackgroundItem* item = picture.Instantiate(scene, &backgroundObject.transform())) {
        background.backgroundItems.push_back(item);
      }
    }
  }
  Answer(backgroundObject, channels_.gamePrepareStartEvent, &background,
         &Background::ChangeBgSprite);

  for (BackdropType kind : {BackdropType::Landmark, BackdropType::Building,
                            BackdropType::BackBuilding, BackdropType::Cloud, BackdropType::Tree}) {
    GameObject& row = scene.CreateObject("BackdropSpawner " + std::string(BackdropTypeName(kind)));
    auto& spawner = row.AddComponent<BackgroundSpawner>();
    spawner.dynamicPoolSO = pool_;
    spawner.playerStateSO = playerState_;
    spawner.gameStateSO = gameState_;
    spawner.levelCollectionSO = levels_;
    spawner.backdropType = kind;
    spawner.spawnDistance = BACKDROP_SPAWN_DISTANCE;
    Answer(row, channels_.gamePrepareStartEvent, &spawner, &BackgroundSpawner::OnStartGameListened);
  }

  GameObject& effects = scene.CreateObject("ParticlesEffectsManager");
  auto& manager = effects.AddComponent<ParticlesEffectsManager>();
  manager.dynamicPoolSO = pool_;
  manager.poolHolder = &effects;
  AnswerTyped<ParticleSystemVector3GameEventListener>(effects, channels_.playParticleEffectEvent,
                                                      &manager,
                                                      &ParticlesEffectsManager::SpawnParticles);
  AnswerTyped<ParticleSystemGameEventListener>(effects, channels_.stopParticleEffectEvent, &manager,
                                               &ParticlesEffectsManager::StopParticles);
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
  AnswerTyped<AudioSOGameEventListener>(audioObject, channels_.playSfxEvent, audioManager_,
                                        &AudioManager::PlaySfx);
  AnswerTyped<AudioSOGameEventListener>(audioObject, channels_.stopSfxEvent, audioManager_,
                                        &AudioManager::StopSfx);
  // The music starts as the scene is entered.
  if (const AudioSO* track = assets.Find<AudioSO>(BGM_SOUND)) {
    auto& listener = audioObject.AddComponent<GameEventListener>();
    listener.SetGameEvent(channels_.enterSceneEvent);
    listener.GetResponse().AddFixed(audioManager_, &AudioManager::PlayBgm, track);
  }
}

void GameSceneBuilder::BuildMenus() {
  MenuBuilder::Inputs in;
  in.engine = services_.engine;
  in.uiSprites = services_.uiSprites;
  in.fonts = services_.fonts;
  in.channels = &channels_;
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
  g.playerController = playerController_;
  g.cameraManager = cameraManager_;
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
  Answer(flowObject, channels_.refreshPlayerInfoEvent, playerSkin_, &PlayerSkin::UpdateSkin);
  // The start menu and the level-complete menu come up on these: the pictures of the stage to
  // be played next are made while they are up rather than when it is laid out.
  for (GameEvent* menuUp : {channels_.enterSceneEvent, channels_.levelCompleteEvent}) {
    auto& prefetch = flowObject.AddComponent<GameEventListener>();
    prefetch.SetGameEvent(menuUp);
    prefetch.GetResponse().Add(gameScene_, [this] { PrefetchStageArt(); });
  }
  scene.CreateObject("VideoAdsManager").AddComponent<VideoAdsManager>();
}

void GameSceneBuilder::PrefetchStageArt() {
  // The current stage is laid out (or stays) as the menu comes up; the one after it is next.
  const int next = gameState_->currentStage + 1;
  if (!LevelCollectionSO::IsStageInRange(next)) {
    return;
  }
  if (const LevelSO* level = levels_->GetCurrentLevelSO(next)) {
    for (const Country country : level->Countries) {
      art_->PrefetchCountry(CountryName(country));
    }
  }
}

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
  if (!built_ || started_) {
    return;
  }
  started_ = true;
  preloader_->StartUp();
}

}  // namespace game
