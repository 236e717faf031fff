#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/levels/SpriteManifest.h"
#include "game/scene/MenuLayout.h"
#include "game/scene/SceneChannels.h"
#include "game/scene/WorldBuilder.h"

namespace engine {
class AudioSystem;
class Camera;
class CapsuleCollider2D;
class CredentialStore;
class Engine;
class FontRegistry;
class GameObject;
class HttpClient;
class KeyValueStore;
class RigidBody2D;
class TextureCache;
class UiSprites;
}  // namespace engine

namespace game {

class ArtLoader;
class AudioManager;
class BackgroundSpawner;
class BuildingSpawner;
class CameraManager;
class CountryThemeCollectionSO;
class DynamicPoolSO;
class GameScene;
class GameStateSO;
class LevelCollectionSO;
class MenuManager;
class NetworkManager;
class ParticlesSO;
class PlayerController;
class PlayerPrefRecordStore;
class PlayerPrefSO;
class PlayerSkin;
class PlayerStateSO;
class Preloader;
class SimulationWindow;
class SkinCollection;
class StringVariable;

// The whole game scene, as an editor's scene file would hold it: Build loads the authored data
// (art manifest, scenery templates and particles, sounds, themes, levels), creates the data
// assets and one channel asset per role, the scene objects with their components and fields,
// and the listeners with their responses. Start then runs the preloader's start-up: the shared
// state's resets, the skin, theme and level collections, the stage from the local record, the
// managers' init and the entry into the scene, which lays out the current stage behind the
// start menu, then the background fetch of the server's record.
//
// The builder keeps what the scene's components point to (the art, the manifest, the record
// store) and must outlive the scene's use.
class GameSceneBuilder {
 public:
  // What the scene runs on. Textures and preferences are required; without UI sprites or fonts
  // the menus are plain, without an audio system the game is silent.
  struct Services {
    engine::Engine* engine = nullptr;
    engine::TextureCache* textures = nullptr;
    engine::UiSprites* uiSprites = nullptr;
    const engine::FontRegistry* fonts = nullptr;
    engine::AudioSystem* audio = nullptr;
    engine::KeyValueStore* preferences = nullptr;
    engine::CredentialStore* credentials = nullptr;
    // The server client's transport; without one (or without an address) the game is offline.
    engine::HttpClient* http = nullptr;
    // The base address of the developer's own server (--server); empty: the build's address.
    std::string developmentServer;
    std::filesystem::path assetDir = SKYLEAP_ASSET_DIR;
  };

  // The menu ids of the scene.
  static constexpr const char* START_MENU_ID = "StartMenu";
  static constexpr const char* IN_GAME_UI_ID = "InGameUi";
  static constexpr const char* GAME_OVER_MENU_ID = "GameOverMenu";
  static constexpr const char* LEVEL_COMPLETE_MENU_ID = "LevelCompleteMenu";
  static constexpr const char* LEVEL_MENU_ID = "LevelMenu";
  static constexpr const char* SETTINGS_MENU_ID = "SettingsMenu";
  static constexpr const char* ASK_REVIEW_MENU_ID = "AskReviewMenu";
  static constexpr const char* MESSAGE_MENU_ID = "MessageMenu";
  static constexpr const char* BLOCKER_ID = "Blocker";
  static constexpr const char* GACHA_MENU_ID = "GachaMenu";
  static constexpr const char* ACCOUNT_MENU_ID = "AccountMenu";
  static constexpr const char* SYNC_DATA_MENU_ID = "SyncDataMenu";

  // Routes the shared records' reading problems to the engine's log; the constructor does it.
  static void RouteProtocolLog();

  explicit GameSceneBuilder(Services services);
  ~GameSceneBuilder();
  GameSceneBuilder(const GameSceneBuilder&) = delete;
  GameSceneBuilder& operator=(const GameSceneBuilder&) = delete;

  // False when authored data is broken; errors() then names each file and field, and nothing of
  // the scene is built.
  bool Build();
  const std::vector<std::string>& errors() const { return errors_; }

  // The start-up, once, after Build.
  void Start();

  // The parts the automation console, the bot and the tests read.
  engine::Engine& engine() const { return *services_.engine; }
  const SceneChannels& channels() const { return channels_; }
  GameStateSO& gameState() const { return *gameState_; }
  PlayerStateSO& playerState() const { return *playerState_; }
  PlayerPrefSO& playerPrefs() const { return *playerPrefs_; }
  LevelCollectionSO& levels() const { return *levels_; }
  BuildingSpawner& buildingSpawner() const { return *world_.buildingSpawner; }
  PlayerController& playerController() const { return *world_.playerController; }
  engine::GameObject& player() const { return *world_.player; }
  engine::RigidBody2D& playerBody() const { return *world_.playerBody; }
  engine::CapsuleCollider2D& playerCapsule() const { return *world_.playerCapsule; }
  engine::Camera& camera() const { return *world_.camera; }
  CameraManager& cameraManager() const { return *world_.cameraManager; }
  SimulationWindow& simulationWindow() const { return *world_.simulationWindow; }
  MenuManager& menuManager() const { return *menuManager_; }
  const MenuLayout& menus() const { return menus_; }
  AudioManager* audioManager() const { return audioManager_; }
  NetworkManager& network() const { return *network_; }
  const SpriteManifest& manifest() const { return *manifest_; }
  const SkinCollection& skins() const { return *skins_; }
  // Dresses the character of play.
  const PlayerSkin& playerSkin() const { return *world_.playerSkin; }

 private:
  bool LoadData();
  void CreateAssets();
  // Every object of the scene, in one batch; the world and the character by WorldBuilder.
  void BuildObjects();
  // What the world's builder is given, the same for each of its calls.
  WorldBuilder::Inputs WorldInputs() const;
  void BuildAudio();
  void BuildMenus();
  void BuildFlow();
  // The preloader and the server client (see OnlineBuilder).
  void BuildStartUp();
  // Starts making the pictures of the next stage's countries ready, off the main thread, while
  // a menu is up.
  void PrefetchStageArt();

  Services services_;
  std::vector<std::string> errors_;
  bool built_ = false;
  bool started_ = false;

  std::optional<SpriteManifest> manifest_;
  std::unique_ptr<ArtLoader> art_;
  SceneChannels channels_;
  MenuLayout menus_;
  std::unique_ptr<PlayerPrefRecordStore> recordStore_;

  GameStateSO* gameState_ = nullptr;
  PlayerStateSO* playerState_ = nullptr;
  PlayerPrefSO* playerPrefs_ = nullptr;
  DynamicPoolSO* pool_ = nullptr;
  CountryThemeCollectionSO* themes_ = nullptr;
  LevelCollectionSO* levels_ = nullptr;
  ParticlesSO* particles_ = nullptr;
  SkinCollection* skins_ = nullptr;
  StringVariable* startMenuID_ = nullptr;
  StringVariable* inGameUiID_ = nullptr;
  StringVariable* gameOverMenuID_ = nullptr;
  StringVariable* levelCompleteMenuID_ = nullptr;
  StringVariable* levelMenuID_ = nullptr;
  StringVariable* settingsMenuID_ = nullptr;
  StringVariable* askReviewMenuID_ = nullptr;
  StringVariable* messageMenuID_ = nullptr;
  StringVariable* blockerID_ = nullptr;
  StringVariable* gachaMenuID_ = nullptr;
  StringVariable* accountMenuID_ = nullptr;
  StringVariable* syncDataMenuID_ = nullptr;
  // The account menu's country list, read and checked with the authored data.
  std::string countryCodes_;

  WorldBuilder::World world_;
  GameScene* gameScene_ = nullptr;
  MenuManager* menuManager_ = nullptr;
  Preloader* preloader_ = nullptr;
  NetworkManager* network_ = nullptr;
  AudioManager* audioManager_ = nullptr;
};

}  // namespace game
