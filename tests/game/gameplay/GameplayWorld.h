/*
 * Assembles a small playable world in memory for gameplay tests. The constructor sets up engine,
 * physics and camera, and a test then calls the builders for the parts it needs. The parts meet
 * through the shared gameState and playerState and through event channels: a raise of
 * mouseDownEvent reaches the controller, gameOverEvent the game flow, and gamePrepareStartEvent
 * the spawner. BuildSpawner and BuildGameScene copy the character's pointers as they stand, so
 * BuildCharacter has to run before them when the character matters. After that a test raises
 * channels, calls Tick and reads the states, the counters or menuLog.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/core/AudioSOGameEvent.h"
#include "game/core/BoolGameEvent.h"
#include "game/core/DynamicPoolSO.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/core/ParticleSystemGameEvent.h"
#include "game/core/ParticleSystemVector3GameEvent.h"
#include "game/core/StringGameEvent.h"
#include "game/core/StringGameEventListener.h"
#include "game/core/StringVariable.h"
#include "game/core/Vector2BoolIntGameEvent.h"
#include "game/core/Vector2BoolIntGameEventListener.h"
#include "game/core/Vector2ScoreDataGameEvent.h"
#include "game/core/Vector2ScoreDataGameEventListener.h"
#include "game/gameplay/Building.h"
#include "game/gameplay/BuildingScoreTrigger.h"
#include "game/gameplay/BuildingSpawner.h"
#include "game/gameplay/CameraRig.h"
#include "game/gameplay/GameScene.h"
#include "game/gameplay/GameStateSO.h"
#include "game/gameplay/GameplayPhysics.h"
#include "game/gameplay/Ground.h"
#include "game/gameplay/LeftBound.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/PlayerStateSO.h"
#include "game/gameplay/SimulationWindow.h"
#include "game/gameplay/UserRecordStore.h"
#include "game/levels/CountryThemeCollectionSO.h"
#include "game/levels/CountryThemeSO.h"
#include "game/levels/LevelCollectionSO.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/LevelSO.h"
#include "game/levels/ThemeLoader.h"

namespace gameplay_test {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// The local user record, held in memory.
struct MemoryUserStore : game::UserRecordStore {
  protocol::UserModel user;
  int saves = 0;
  // Hands out the record itself, so a caller's change shows in user at once, whether or not a save
  // follows.
  protocol::UserModel& userModel() override { return user; }
  // Nothing needs copying, as user already holds the changes; the count tells a test how often a
  // save was asked for.
  void SaveUserInPlayerPref() override { ++saves; }
};

// A camera that stands still and counts its snaps.
struct StillCameraRig : game::CameraRig {
  int inits = 0;
  void Init() override { ++inits; }
};

// A camera that keeps the character at a fixed place in the view every physics step, as the
// follow camera does once it caught up; the ground and the left bound ride along with it.
struct SnapCamera : engine::Component {
  // While this is null the camera stays where it is.
  engine::Transform* follow = nullptr;
  float offset = 0.0f;
  void FixedUpdate() override {
    if (follow != nullptr) {
      const Vector3 p = transform().position();
      // Takes just x from the character. With offset 0.125 and the character at x = 5 the camera
      // goes to 5.125, and a jump does not move it up or down.
      transform().SetPosition({follow->position().x + offset, p.y, p.z});
    }
  }
};

// A small play field: an engine with physics (the game's gravity) and a main camera of
// orthographic size 10 at (CAMERA_X, 1) on a 1080 × 1920 screen, the shared assets and channels,
// and builders for buildings, the character, the spawner and the game flow, wired as the scene
// does.
class GameplayWorld {
 public:
  static constexpr float FRAME = 0.02f;
  // Where the follow camera stands for a character at x = 0 on a portrait screen.
  static constexpr float CAMERA_X = 0.125f;

  // Runs after the member initialisers further down, so the engine, the physics world and the
  // camera already exist here.
  GameplayWorld() {
    engine::Log::SetEcho(false);
    game::GameplayPhysics::ApplyToWorld(physics);
    cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    // A view 20 high on 1080 × 1920 is 11.25 wide. The follow camera keeps a character at x = 0
    // 5.5 units right of the left edge, so the middle is at -5.5 + 5.625 = 0.125.
    cameraObject.transform().SetPosition({CAMERA_X, 1.0f, -10.0f});
    // The size is half the view's height: with the camera at y = 1 the view reaches from -9 to 11.
    camera.SetOrthographicSize(10.0f);
  }

  // The reference members and the lambdas that capture this point into this very object, so a copy
  // would work on the first one's engine.
  GameplayWorld(const GameplayWorld&) = delete;
  GameplayWorld& operator=(const GameplayWorld&) = delete;

  // Counts engine frames. At the default length a frame holds one physics step; with another
  // length the two counts can differ.
  void Tick(int frames = 1, float frame = FRAME) {
    for (int i = 0; i < frames; ++i) {
      engine.Tick(frame);
    }
  }

  // A building template: a kinematic box of that width, BUILDING_HEIGHT tall, tagged Building.
  const engine::Template& BuildingTemplate(const std::string& name, float width,
                                           Vector2 offset = {}) {
    // The recipe runs later, at each instantiation, so it captures its values by copy; references
    // to the arguments would be dangling by then.
    return assets.Create<engine::Template>(
        name,
        engine::Template::Recipe(
            [name, width, offset](engine::Scene& s, engine::Transform* parent) -> GameObject& {
              GameObject& o = s.CreateObject(name, parent);
              o.SetTag(std::string(game::Building::BUILDING_TAG));
              auto& body = o.AddComponent<engine::RigidBody2D>();
              auto& box = o.AddComponent<engine::BoxCollider2D>();
              game::GameplayPhysics::ApplyToBuilding(body, box, width);
              // Set after ApplyToBuilding, so that the offset asked for here is the one that
              // stays.
              box.SetOffset(offset);
              // The building keeps a plain pointer to the box, which sits on the same object.
              o.AddComponent<game::Building>().buildingBoxCollider2D = &box;
              return o;
            }));
  }

  // A plain level of the default values drawing from these templates (one Singapore theme).
  game::LevelSO& Level(const std::string& name, std::vector<const engine::Template*> templates) {
    auto& theme = assets.Create<game::CountryThemeSO>(name + "_theme");
    game::BuildingColumnClass column;
    // Has to agree with buildingColumnTypes of the level below. It is a label here: the templates
    // go under it whatever their real width.
    column.buildingColumnType = game::BuildingColumnType::tile_1_column;
    for (const engine::Template* t : templates) {
      column.buildingsPrefabs.emplace_back(t);
    }
    theme.buildingColumns.push_back(column);
    // Replaces the list instead of adding to it. The collection is shared, so after a second call
    // a level made earlier refers to the new templates too, and link 1 leads to the newer level.
    themes.countrySOThemes = {game::CountrySOTheme{game::Country::Singapore, {&theme}}};
    // Init follows the filling of a collection, here, for the levels below and in
    // LoadAuthoredLevels; keep that order when adding entries.
    themes.Init();
    auto& level = assets.Create<game::LevelSO>(name);
    level.countryCollectionSO = &themes;
    level.Countries = {game::Country::Singapore};
    level.buildingColumnTypes = {game::BuildingColumnType::tile_1_column};
    levels.levelSOLinks = {game::LevelSOLink{1, &level}};
    levels.Init();
    return level;
  }

  // The authored levels and themes, their buildings made by recipe from the column count in the
  // name ("building/Japan/tile_3_column/a" is 3 wide); backdrop pieces are empty templates.
  bool LoadAuthoredLevels() {
    // The build has to define SKYLEAP_ASSET_DIR as a string, or this header does not compile.
    const std::filesystem::path data = std::filesystem::path(SKYLEAP_ASSET_DIR) / "data";
    // Answers whatever name the loaders ask for with a template and never with null, so a misspelt
    // name in the data does not show up as a failed lookup.
    const game::TemplateLookup lookup = [this](std::string_view name) -> const engine::Template* {
      // Static, so the pattern is compiled once and not at each lookup.
      static const std::regex building("building/[A-Za-z_]+/tile_([1-4])_column/[a-z]");
      const std::string text(name);
      // A name that occurs again gets the template made the first time, so pointers to it stay
      // comparable.
      if (auto* found = assets.Find<engine::Template>(text)) {
        return found;
      }
      // The match holds iterators into text, which therefore has to be a named string that
      // outlives it.
      std::smatch match;
      // The whole name must fit. "building/Japan/tile_3_column/a" captures "3" and gives a width
      // of 3.0, while a tile_5_column name falls through to the empty template below.
      if (std::regex_match(text, match, building)) {
        return &BuildingTemplate(text, std::stof(match[1].str()));
      }
      return &assets.Create<engine::Template>(text);
    };
    // Themes come first because the level loader is handed the themes collection.
    const auto themesLoaded =
        game::ThemeLoader::LoadFile(data / "themes.json", lookup, assets, themes);
    const auto levelsLoaded =
        game::LevelLoader::LoadFile(data / "levels.json", themes, assets, levels);
    // Both loads have run by now. On failure neither collection gets its Init, and assets already
    // created stay in the registry, so a test should stop when this returns false.
    if (!themesLoaded.ok() || !levelsLoaded.ok()) {
      return false;
    }
    themes.Init();
    levels.Init();
    return true;
  }

  // A building made from a template outside any pool, placed by Init with the level's values.
  game::Building& PlaceBuilding(const engine::Template& tpl, const game::LevelSO& level, int index,
                                Vector2 at, game::BuildingType type = game::BuildingType::Normal) {
    // The null parent puts the building at the top of the scene. The scene owns it; callers get a
    // reference and must not delete it.
    auto* building = engine::TemplateOf<game::Building>(&tpl).Instantiate(scene, nullptr);
    building->Init(level, index, at, nullptr);
    // Set after Init, because Init puts the type back to Normal and would undo it.
    building->buildingType = type;
    return *building;
  }

  // Two roofs at y = -2 of a six-building level: building 0 four wide at x = 0, building 1 three
  // wide at x = 5 (a gap of 1.5), with the character standing on building 0 during a run.
  void BuildTwoRoofsWithCharacter() {
    rowLevel = &assets.Create<game::LevelSO>("twoRoofs");
    // With six buildings the last index is 5, so neither 0 nor 1 counts as the last building, and
    // a landing on them is not on the final roof.
    rowLevel->numberOfBuildings = 6;
    // Half a building's height is 7, so a middle at y = -9 puts the roof at -2.
    b0 = &PlaceBuilding(BuildingTemplate("b0", 4.0f), *rowLevel, 0, {0.0f, -9.0f});
    // Building 0 ends at x = 0 + 2 = 2 and this one begins at 5 - 1.5 = 3.5, which leaves the gap
    // of 1.5.
    b1 = &PlaceBuilding(BuildingTemplate("b1", 3.0f), *rowLevel, 1, {5.0f, -9.0f});
    gameState.firstBuilding = b0;
    gameState.currentGameState = game::GameState::InGame;
    BuildCharacter();
    // Comes last, once the first building, the run state and the controller's pointers are in
    // place.
    controller->Init();
  }

  // The character: a dynamic capsule with the controller, a picture, an animator with the four
  // parameters, the score trigger child and the press and release listeners.
  void BuildCharacter() {
    // Holds back the waking of new components until the batch ends with the function, by which
    // time the pointers below are set. Without it they could wake with null channels.
    engine::Scene::Batch batch(scene);
    player = &scene.CreateObject("Player");
    player->SetTag("Player");
    body = &player->AddComponent<engine::RigidBody2D>();
    capsule = &player->AddComponent<engine::CapsuleCollider2D>();
    game::GameplayPhysics::ApplyToPlayer(*body, *capsule);
    // The animator controller belongs to the world and not to the character, so a second call
    // would add these parameters again; build one character per world.
    animatorController.AddTrigger("PrepareJump");
    animatorController.AddTrigger("Jump");
    animatorController.AddTrigger("Land");
    animatorController.AddBool("IsAlive", true);
    animator = &player->AddComponent<engine::Animator>();
    animator->SetController(&animatorController);
    // The picture is a child object, so it follows the body but can be changed apart from it.
    avatar = &scene.CreateObject("Avatar", &player->transform());

    controller = &player->AddComponent<game::PlayerController>();
    controller->gameOverEvent = &gameOverEvent;
    controller->levelCompleteEvent = &levelCompleteEvent;
    controller->updateScoreEvent = &updateScoreEvent;
    controller->spawnScoreEffectEvent = &spawnScoreEffectEvent;
    controller->playParticleEffectEvent = &playParticleEffectEvent;
    controller->stopParticleEffectEvent = &stopParticleEffectEvent;
    controller->playSfxEvent = &playSfxEvent;
    controller->stopSfxEvent = &stopSfxEvent;
    controller->gameStateSO = &gameState;
    controller->playerStateSO = &playerState;
    controller->avatarImage = avatar;
    controller->animator = animator;
    controller->rb = body;
    controller->capsuleCollider2D = capsule;
    controller->jumpParticle = &jumpParticle;
    controller->landParticle = &landParticle;
    controller->chargeJumpParticle = &chargeParticle;
    controller->jumpTrailParticle = &trailParticle;

    // Press and release arrive through channels, so a test plays by raising mouseDownEvent and
    // mouseUpEvent, without calling the controller.
    auto& down = player->AddComponent<game::Vector2BoolIntGameEventListener>();
    down.Event = &mouseDownEvent;
    down.Response.Add(controller, &game::PlayerController::OnMouseDownEvent);
    auto& up = player->AddComponent<game::Vector2BoolIntGameEventListener>();
    up.Event = &mouseUpEvent;
    up.Response.Add(controller, &game::PlayerController::OnMouseUpEvent);

    // A child object of its own: it rides along with the character, while its box stays separate
    // from the capsule that carries the character.
    GameObject& sensor = scene.CreateObject("ScoreTrigger", &player->transform());
    auto& area = sensor.AddComponent<engine::BoxCollider2D>();
    area.SetSize(game::GameplayPhysics::SCORE_TRIGGER_SIZE);
    area.SetOffset(game::GameplayPhysics::SCORE_TRIGGER_OFFSET);
    // A trigger reports overlaps without pushing back, so the area can reach into buildings
    // without disturbing the movement.
    area.SetIsTrigger(true);
    scoreTrigger = &sensor.AddComponent<game::BuildingScoreTrigger>();
    // Shares the controller, both states and the score channels with the character, so points from
    // either source end up in the same place.
    scoreTrigger->playerController = controller;
    scoreTrigger->playerStateSO = &playerState;
    scoreTrigger->gameStateSO = &gameState;
    scoreTrigger->spawnScoreEffectEvent = &spawnScoreEffectEvent;
    scoreTrigger->updateScoreEvent = &updateScoreEvent;
  }

  // The spawner on the prepare-start channel, with the flag, and the simulation window.
  void BuildSpawner() {
    engine::Scene::Batch batch(scene);
    flag = &scene.CreateObject("Flag");
    GameObject& o = scene.CreateObject("BuildingSpawner");
    spawner = &o.AddComponent<game::BuildingSpawner>();
    spawner->dynamicPoolSO = &pool;
    spawner->levelCollectionSO = &levels;
    spawner->gameStateSO = &gameState;
    spawner->flag = flag;
    auto& listener = o.AddComponent<game::GameEventListener>();
    listener.SetGameEvent(&gamePrepareStartEvent);
    // The spawner starts on a raise of gamePrepareStartEvent; building it places nothing by
    // itself.
    listener.GetResponse().Add(spawner, &game::BuildingSpawner::Init);
    window = &o.AddComponent<game::SimulationWindow>();
    window->buildingSpawner = spawner;
    // Without a character the window keeps its default followTransform. A character built
    // afterwards is not picked up, so a test has to set the pointer itself.
    if (player != nullptr) {
      window->followTransform = &player->transform();
    }
  }

  // The ground and the left bound, children of the camera.
  void BuildBounds() {
    engine::Scene::Batch batch(scene);
    // As a child of the camera it keeps its place in the view when a test moves the camera, for
    // example with SnapCamera.
    GameObject& g = scene.CreateObject("Ground", &cameraObject.transform());
    g.SetTag(std::string(game::Ground::GROUND_TAG));
    g.AddComponent<engine::BoxCollider2D>();
    ground = &g.AddComponent<game::Ground>();
    GameObject& l = scene.CreateObject("LeftBound", &cameraObject.transform());
    l.SetTag(std::string(game::LeftBound::LEFT_BOUND_TAG));
    l.AddComponent<engine::BoxCollider2D>();
    leftBound = &l.AddComponent<game::LeftBound>();
  }

  // The game flow with every channel it answers, menus recorded in menuLog.
  void BuildGameScene() {
    engine::Scene::Batch batch(scene);
    GameObject& o = scene.CreateObject("GameScene");
    gameScene = &o.AddComponent<game::GameScene>();
    gameScene->gameStateSO = &gameState;
    // The in-memory record stands behind the store interface, so a test can check userStore.saves
    // after a run.
    gameScene->playerPrefSO = &userStore;
    gameScene->playerStateSO = &playerState;
    gameScene->levelCollectionSO = &levels;
    gameScene->inGameUiID = &inGameUiID;
    gameScene->gameOverMenuID = &gameOverMenuID;
    gameScene->startMenuID = &startMenuID;
    gameScene->levelCompleteMenuID = &levelCompleteMenuID;
    gameScene->levelMenuID = &levelMenuID;
    gameScene->openMenuEvent = &openMenuEvent;
    gameScene->closeMenuEvent = &closeMenuEvent;
    gameScene->networkSaveMeEvent = &networkSaveMeEvent;
    gameScene->gamePrepareStartEvent = &gamePrepareStartEvent;
    gameScene->mouseDownEvent = &mouseDownEvent;
    // Copies the pointer as it is now: null if BuildCharacter has not run yet.
    gameScene->playerController = controller;
    // The rig that stands still, not the camera object; its inits count shows how often the flow
    // asked for a snap.
    gameScene->cameraManager = &cameraRig;
    // Answer binds to the gameScene member, so these calls have to follow its assignment above.
    Answer(o, gameOverEvent, &game::GameScene::GameOver);
    Answer(o, levelCompleteEvent, &game::GameScene::LevelComplete);
    Answer(o, revivePlayerEvent, &game::GameScene::RevivePlayer);
    // Makes one recorder per prefix. Keeping the bare pointer is fine as long as the prefix is a
    // string literal, which lives for the whole program.
    auto record = [this](const char* what) {
      return [this, what](std::string_view id) {
        // Read at each raise, so a test can switch recording off for a stretch and on again.
        // Raising openMenuEvent with "StartMenu" adds "open StartMenu".
        if (recordMenus) {
          menuLog.push_back(what + std::string(id));
        }
      };
    };
    auto& opens = o.AddComponent<game::StringGameEventListener>();
    opens.Event = &openMenuEvent;
    opens.Response.Add(&o, record("open "));
    auto& closes = o.AddComponent<game::StringGameEventListener>();
    closes.Event = &closeMenuEvent;
    closes.Response.Add(&o, record("close "));
  }

  // A counter of the channel's raises.
  int& Count(game::GameEvent& channel) {
    // Each counter has its own allocation: the vector may move its pointers when it grows, but the
    // int, and with it the reference returned here, stays put.
    counters.push_back(std::make_unique<int>(0));
    int* count = counters.back().get();
    // Listeners are wired before they wake, as the scene does.
    engine::Scene::Batch batch(scene);
    GameObject& o = scene.CreateObject("Count " + channel.name());
    auto& listener = o.AddComponent<game::GameEventListener>();
    listener.SetGameEvent(&channel);
    // Captures the pointer by value, as the local variable is gone when the channel is raised.
    // Raises before the call to Count are not included, and two counters on one channel count
    // independently.
    listener.GetResponse().Add(&o, [count] { ++*count; });
    return *count;
  }

  game::PlayerState State() const { return playerState.currentState; }
  // Needs BuildCharacter first, as player is null until then.
  Vector2 PlayerPosition() const { return player->transform().position().xy(); }

  // Members are initialised in the order they are declared, and many below use the ones above:
  // physics needs the engine, the channels need assets, the camera needs scene. Keep the engine
  // first; that way it is also destroyed last.
  engine::Engine engine;
  engine::PhysicsWorld physics{engine};
  engine::Scene& scene = engine.scene();
  engine::AssetRegistry& assets = engine.assets();

  game::GameStateSO& gameState = assets.Create<game::GameStateSO>("GameStateSO");
  game::PlayerStateSO& playerState = assets.Create<game::PlayerStateSO>("PlayerStateSO");
  game::DynamicPoolSO& pool = assets.Create<game::DynamicPoolSO>("DynamicPoolSO");
  game::CountryThemeCollectionSO& themes = assets.Create<game::CountryThemeCollectionSO>("themes");
  game::LevelCollectionSO& levels = assets.Create<game::LevelCollectionSO>("levels");
  game::GameEvent& gameOverEvent = assets.Create<game::GameEvent>("gameOverEvent");
  game::GameEvent& levelCompleteEvent = assets.Create<game::GameEvent>("levelCompleteEvent");
  game::GameEvent& revivePlayerEvent = assets.Create<game::GameEvent>("revivePlayerEvent");
  game::GameEvent& updateScoreEvent = assets.Create<game::GameEvent>("updateScoreEvent");
  game::GameEvent& gamePrepareStartEvent = assets.Create<game::GameEvent>("gamePrepareStart");
  game::Vector2BoolIntGameEvent& mouseDownEvent =
      assets.Create<game::Vector2BoolIntGameEvent>("mouseDownEvent");
  game::Vector2BoolIntGameEvent& mouseUpEvent =
      assets.Create<game::Vector2BoolIntGameEvent>("mouseUpEvent");
  game::Vector2ScoreDataGameEvent& spawnScoreEffectEvent =
      assets.Create<game::Vector2ScoreDataGameEvent>("spawnScoreEffectEvent");
  game::ParticleSystemVector3GameEvent& playParticleEffectEvent =
      assets.Create<game::ParticleSystemVector3GameEvent>("playParticleEffectEvent");
  game::ParticleSystemGameEvent& stopParticleEffectEvent =
      assets.Create<game::ParticleSystemGameEvent>("stopParticleEffectEvent");
  game::AudioSOGameEvent& playSfxEvent = assets.Create<game::AudioSOGameEvent>("playSfxEvent");
  game::AudioSOGameEvent& stopSfxEvent = assets.Create<game::AudioSOGameEvent>("stopSfxEvent");
  game::StringGameEvent& openMenuEvent = assets.Create<game::StringGameEvent>("openMenuEvent");
  game::StringGameEvent& closeMenuEvent = assets.Create<game::StringGameEvent>("closeMenuEvent");
  game::BoolGameEvent& networkSaveMeEvent = assets.Create<game::BoolGameEvent>("networkSaveMe");
  // Calls a member function during construction, which works because MenuID touches nothing but
  // assets, initialised above.
  game::StringVariable& inGameUiID = MenuID("InGameUi");
  game::StringVariable& gameOverMenuID = MenuID("GameOverMenu");
  game::StringVariable& startMenuID = MenuID("StartMenu");
  game::StringVariable& levelCompleteMenuID = MenuID("LevelCompleteMenu");
  game::StringVariable& levelMenuID = MenuID("LevelMenu");
  const engine::Template& jumpParticle = assets.Create<engine::Template>("jumpParticle");
  const engine::Template& landParticle = assets.Create<engine::Template>("landParticle");
  const engine::Template& chargeParticle = assets.Create<engine::Template>("chargeParticle");
  const engine::Template& trailParticle = assets.Create<engine::Template>("trailParticle");
  engine::AnimatorController& animatorController =
      assets.Create<engine::AnimatorController>("PlayerAnimator");

  GameObject& cameraObject = scene.CreateObject("MainCamera");
  engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();

  // These stay null until the matching builder has run. They are plain pointers into the scene and
  // the assets, valid while the engine lives and not to be deleted.
  game::LevelSO* rowLevel = nullptr;
  game::Building* b0 = nullptr;
  game::Building* b1 = nullptr;
  GameObject* player = nullptr;
  engine::RigidBody2D* body = nullptr;
  engine::CapsuleCollider2D* capsule = nullptr;
  engine::Animator* animator = nullptr;
  GameObject* avatar = nullptr;
  game::PlayerController* controller = nullptr;
  game::BuildingScoreTrigger* scoreTrigger = nullptr;
  GameObject* flag = nullptr;
  game::BuildingSpawner* spawner = nullptr;
  game::SimulationWindow* window = nullptr;
  game::Ground* ground = nullptr;
  game::LeftBound* leftBound = nullptr;
  game::GameScene* gameScene = nullptr;
  MemoryUserStore userStore;
  StillCameraRig cameraRig;
  // Holds the opens and closes in the order they were raised, so a test can compare a whole
  // sequence; clear it to look at a later part alone.
  std::vector<std::string> menuLog;
  bool recordMenus = true;

 private:
  // The asset's name and its value differ: "StartMenu" gives an asset called "StartMenuID" whose
  // Value, the text the menu channels carry, is "StartMenu".
  game::StringVariable& MenuID(const std::string& id) {
    auto& variable = assets.Create<game::StringVariable>(id + "ID");
    variable.Value = id;
    return variable;
  }

  // The type of the member function is deduced, so handlers need not share one exact signature.
  // The listener sits on the given object, but the call goes to gameScene.
  template <class M>
  void Answer(GameObject& o, game::GameEvent& channel, M method) {
    auto& listener = o.AddComponent<game::GameEventListener>();
    listener.SetGameEvent(&channel);
    listener.GetResponse().Add(gameScene, method);
  }

  // Owns the numbers behind the references that Count gives out, so those end with this world.
  std::vector<std::unique_ptr<int>> counters;
};

}  // namespace gameplay_test
