/*
 * Builds the play scene's world in steps that share a World value. BuildCamera creates that value,
 * BuildPlayer adds the character to it, and BuildStage needs both, since it makes the camera and
 * the simulation window follow the player. BuildScenery takes only the inputs and adds the
 * backgrounds, backdrop rows and particle manager. The parts are joined mostly through the
 * channels in the inputs: components get the channels they use, and listeners tie a channel to a
 * method. Sounds and templates are looked up by name during the build, so they must be registered
 * beforehand.
 */
#include "game/scene/WorldBuilder.h"

#include <string>

#include "engine/core/AssetRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteResolver.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/audio/AudioSO.h"
#include "game/core/ParticleSystemGameEventListener.h"
#include "game/core/ParticleSystemVector3GameEventListener.h"
#include "game/core/Vector2BoolIntGameEventListener.h"
#include "game/gameplay/Background.h"
#include "game/gameplay/BackgroundItem.h"
#include "game/gameplay/BackgroundSpawner.h"
#include "game/gameplay/BuildingScoreTrigger.h"
#include "game/gameplay/BuildingSpawner.h"
#include "game/gameplay/CameraManager.h"
#include "game/gameplay/GameplayPhysics.h"
#include "game/gameplay/Ground.h"
#include "game/gameplay/LeftBound.h"
#include "game/gameplay/ParticlesEffectsManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/SimulationWindow.h"
#include "game/levels/BackdropType.h"
#include "game/levels/ManifestSprite.h"
#include "game/levels/SpriteManifest.h"
#include "game/scene/ArtLoader.h"
#include "game/scene/SceneChannels.h"
#include "game/scene/SceneWiring.h"
#include "game/skins/PlayerSkin.h"

namespace game {
namespace {

using engine::GameObject;

// The play camera: 20 world units of view height, looking down z from in front of the row.
constexpr float ORTHOGRAPHIC_SIZE = 10.0f;
constexpr float CAMERA_Z = -10.0f;
// The picture's feet stand on the capsule's bottom: the art's feet are 0.6 below its origin.
constexpr float ART_FEET_BELOW_ORIGIN = 0.6f;
// How far ahead of the character each backdrop row is kept filled.
constexpr float BACKDROP_SPAWN_DISTANCE = 16.0f;

}  // namespace

// Starts a fresh World and fills only its camera fields; the rest is left for BuildPlayer and
// BuildStage. The inputs' scene, channels and art are dereferenced without a test, so they must be
// set.
WorldBuilder::World WorldBuilder::BuildCamera(const Inputs& in) {
  const SceneChannels& channels = *in.channels;
  engine::Scene& scene = *in.scene;
  World world;
  world.cameraObject = &scene.CreateObject("Main Camera");
  GameObject& cameraObject = *world.cameraObject;
  cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
  cameraObject.transform().SetPosition({0.0f, 1.0f, CAMERA_Z});
  world.camera = &cameraObject.AddComponent<engine::Camera>();
  world.camera->SetOrthographicSize(ORTHOGRAPHIC_SIZE);

  // The ground and the left bound ride with the camera, so a fall anywhere along the row ends
  // on the ground and the view's left edge stays closed; a new screen size places them anew.
  const engine::Sprite* groundSprite = in.art->WorldSprite("ground");
  GameObject& groundObject = scene.CreateObject("Ground", &cameraObject.transform());
  groundObject.SetTag(std::string(Ground::GROUND_TAG));
  groundObject.AddComponent<engine::BoxCollider2D>();
  groundObject.AddComponent<engine::SpriteRenderer>().SetSprite(groundSprite);
  auto& ground = groundObject.AddComponent<Ground>();
  // Init is tied to the resolution channel, so the ground is laid out again each time that channel
  // is raised.
  Answer(groundObject, channels.resolutionChangedEvent, &ground, &Ground::Init);
  GameObject& boundObject = scene.CreateObject("LeftBound", &cameraObject.transform());
  boundObject.SetTag(std::string(LeftBound::LEFT_BOUND_TAG));
  boundObject.AddComponent<engine::BoxCollider2D>();
  auto& bound = boundObject.AddComponent<LeftBound>();
  Answer(boundObject, channels.resolutionChangedEvent, &bound, &LeftBound::Init);
  return world;
}

// Builds the character from the outside in: body and collider, then the picture, then the
// controller that refers to them, and last the score trigger that refers to the controller.
void WorldBuilder::BuildPlayer(const Inputs& in, World& world) {
  const SceneChannels& channels = *in.channels;
  engine::Scene& scene = *in.scene;
  engine::AssetRegistry& assets = *in.assets;
  // A reference into world, so the finished rig stays available to the caller after this returns.
  CharacterRig& rig = world.rig;
  rig = CharacterRig::Build(assets, *in.art);
  // All the skins are added before the rig's library is handed to the SpriteLibrary component
  // below.
  for (const std::string& label : rig.skins) {
    rig.AddSkin(*in.art, label);
  }

  GameObject& object = scene.CreateObject("Player");
  world.player = &object;
  object.SetTag("Player");
  world.playerBody = &object.AddComponent<engine::RigidBody2D>();
  world.playerCapsule = &object.AddComponent<engine::CapsuleCollider2D>();
  // Must come before the picture is placed, because the capsule's size and offset are read there.
  GameplayPhysics::ApplyToPlayer(*world.playerBody, *world.playerCapsule);
  object.AddComponent<engine::SpriteLibrary>().SetSpriteLibraryAsset(rig.library);
  auto& animator = object.AddComponent<engine::Animator>();
  animator.SetController(rig.controller);

  // The picture: the parts of the rig under one object that turns toward the flight.
  GameObject& avatar =
      scene.CreateObject(std::string(CharacterRig::AVATAR_NAME), &object.transform());
  // The capsule's bottom lies half its height below its centre, and the centre is shifted by the
  // offset. With a height of 2 and an offset of 0.1 the bottom is 1 - 0.1 = 0.9 below the origin.
  // The avatar then moves to 0.6 - 0.9 = -0.3, and the art's feet, 0.6 lower, land at -0.9 as
  // well.
  const float feetBelowOrigin =
      world.playerCapsule->size().y * 0.5f - world.playerCapsule->offset().y;
  avatar.transform().SetLocalPosition({0.0f, ART_FEET_BELOW_ORIGIN - feetBelowOrigin, 0.0f});
  const int characterOrder = in.manifest->SortingOrder("character");
  // In the first skin until the character is set up for a run and dressed in the worn one.
  const std::string skin = rig.skins.empty() ? std::string() : rig.skins.front();
  // Each part's category serves as both the object's name and the resolver's category. Its order
  // is added to the character's base order: with a base of 20, a part of order 2 draws at 22. The
  // manifest can thus move the whole character between layers without changing how its parts
  // overlap.
  for (const CharacterRig::Part& part : rig.parts) {
    GameObject& piece = scene.CreateObject(part.category, &avatar.transform());
    piece.transform().SetLocalPosition({part.rest.x, part.rest.y, 0.0f});
    piece.AddComponent<engine::SpriteRenderer>().SetSortingOrder(characterOrder + part.order);
    piece.AddComponent<engine::SpriteResolver>().SetCategoryAndLabel(part.category, skin);
  }
  world.playerSkin = &object.AddComponent<PlayerSkin>();
  world.playerSkin->playerPrefSO = in.playerPrefs;
  world.playerSkin->skinCollection = in.skins;
  // The skin component works on the avatar object, the parent of all the pieces made above.
  world.playerSkin->bodiesWithSkins = {&avatar};

  world.playerController = &object.AddComponent<PlayerController>();

  // The controller gets plain pointers to the channels, the state assets and the components made
  // above, so those components have to exist by now.
  PlayerController& c = *world.playerController;
  c.gameOverEvent = channels.gameOverEvent;
  c.levelCompleteEvent = channels.levelCompleteEvent;
  c.updateScoreEvent = channels.updateScoreEvent;
  c.spawnScoreEffectEvent = channels.spawnScoreEffectEvent;
  c.playParticleEffectEvent = channels.playParticleEffectEvent;
  c.stopParticleEffectEvent = channels.stopParticleEffectEvent;
  c.playSfxEvent = channels.playSfxEvent;
  c.stopSfxEvent = channels.stopSfxEvent;
  c.gameStateSO = in.gameState;
  c.playerStateSO = in.playerState;
  // Looked up by name once; an asset registered after this point would not reach the controller.
  c.jumpSoundEffectSO = assets.Find<AudioSO>("jump");
  c.landSoundEffectSO = assets.Find<AudioSO>("landing");
  c.chargeSoundEffectSO = assets.Find<AudioSO>("charge");
  c.deathSoundEffectSO = assets.Find<AudioSO>("death");
  c.winSoundEffectSO = assets.Find<AudioSO>("win");
  c.avatarImage = &avatar;
  c.animator = &animator;
  c.rb = world.playerBody;
  c.capsuleCollider2D = world.playerCapsule;
  c.jumpParticle = assets.Find<engine::Template>("particle/jump");
  c.landParticle = assets.Find<engine::Template>("particle/land");
  c.chargeJumpParticle = assets.Find<engine::Template>("particle/charge");
  c.jumpTrailParticle = assets.Find<engine::Template>("particle/trail");
  // The controller reaches the skin through a callback, so UpdateSkin runs when the controller
  // invokes playerSkin.
  c.playerSkin.Add(world.playerSkin, &PlayerSkin::UpdateSkin);
  // Mouse down and mouse up arrive on separate channels, each with its own listener on the player
  // object.
  AnswerTyped<Vector2BoolIntGameEventListener>(object, channels.mouseDownEvent, &c,
                                               &PlayerController::OnMouseDownEvent);
  AnswerTyped<Vector2BoolIntGameEventListener>(object, channels.mouseUpEvent, &c,
                                               &PlayerController::OnMouseUpEvent);

  // The score trigger rides with the character, reaching a little below its feet so that it
  // meets the roof the capsule lands on.
  GameObject& sensor = scene.CreateObject("ScoreTrigger", &object.transform());
  auto& area = sensor.AddComponent<engine::BoxCollider2D>();
  area.SetSize(GameplayPhysics::SCORE_TRIGGER_SIZE);
  area.SetOffset(GameplayPhysics::SCORE_TRIGGER_OFFSET);
  area.SetIsTrigger(true);
  auto& trigger = sensor.AddComponent<BuildingScoreTrigger>();
  trigger.playerController = &c;
  trigger.playerStateSO = in.playerState;
  trigger.gameStateSO = in.gameState;
  // The trigger shares the score channels with the controller, so whoever listens to them need not
  // know which of the two raised the event.
  trigger.spawnScoreEffectEvent = channels.spawnScoreEffectEvent;
  trigger.updateScoreEvent = channels.updateScoreEvent;
  // Switched off last, after all the wiring is done. Nothing in this builder switches the player
  // on again.
  object.SetActive(false);
}

// Call after BuildCamera and BuildPlayer: world.player and world.cameraObject are dereferenced at
// once and must not be null.
void WorldBuilder::BuildStage(const Inputs& in, World& world) {
  engine::Transform& player = world.player->transform();
  const SceneChannels& channels = *in.channels;
  engine::Scene& scene = *in.scene;
  // Added to the existing camera object, so the ground and left bound, its children, move along
  // when it follows the player.
  world.cameraManager = &world.cameraObject->AddComponent<CameraManager>();
  world.cameraManager->gameStateSO = in.gameState;
  world.cameraManager->resolutionChangedEvent = channels.resolutionChangedEvent;
  world.cameraManager->followTransform = &player;

  // One flag object is made for the scene and handed to the building spawner below, so it has to
  // be created first.
  world.flag = &scene.CreateObject("Flag");
  auto& flagPicture = world.flag->AddComponent<engine::SpriteRenderer>();
  flagPicture.SetSprite(in.art->WorldSprite("flag"));
  flagPicture.SetSortingOrder(in.manifest->SortingOrder("flag"));

  GameObject& spawnerObject = scene.CreateObject("BuildingSpawner");
  BuildingSpawner& spawner = spawnerObject.AddComponent<BuildingSpawner>();
  world.buildingSpawner = &spawner;
  spawner.dynamicPoolSO = in.pool;
  spawner.levelCollectionSO = in.levels;
  spawner.gameStateSO = in.gameState;
  spawner.flag = world.flag;
  // The spawner is only wired here; its Init runs when gamePrepareStartEvent is raised.
  Answer(spawnerObject, channels.gamePrepareStartEvent, &spawner, &BuildingSpawner::Init);
  // Shares the spawner's object and is given both the player to follow and the spawner whose
  // buildings it works with.
  world.simulationWindow = &spawnerObject.AddComponent<SimulationWindow>();
  world.simulationWindow->followTransform = &player;
  world.simulationWindow->buildingSpawner = &spawner;
}

// Needs no World, so it does not depend on the other steps, but the background templates must
// already be in the registry.
void WorldBuilder::BuildScenery(const Inputs& in) {
  const SceneChannels& channels = *in.channels;
  engine::Scene& scene = *in.scene;
  engine::AssetRegistry& assets = *in.assets;

  GameObject& backgroundObject = scene.CreateObject("Background");
  auto& background = backgroundObject.AddComponent<Background>();
  background.gameStateSO = in.gameState;
  background.levelCollectionSO = in.levels;
  // Makes one item for each "background" entry, in manifest order. Entries of other kinds, those
  // without a template and those whose template yields no BackgroundItem are skipped, so
  // backgroundItems never receives a null here.
  for (const ManifestSprite& entry : in.manifest->sprites()) {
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
  // The picture is changed on the same event that starts the building spawner and the backdrop
  // rows, so one raise prepares them all for a run.
  Answer(backgroundObject, channels.gamePrepareStartEvent, &background,
         &Background::ChangeBgSprite);

  // Each kind gets its own object, spawner and listener, such as a "BackdropSpawner " object for
  // the clouds. A new BackdropType has no row until it is added to this list.
  for (BackdropType kind : {BackdropType::Landmark, BackdropType::Building,
                            BackdropType::BackBuilding, BackdropType::Cloud, BackdropType::Tree}) {
    GameObject& row = scene.CreateObject("BackdropSpawner " + std::string(BackdropTypeName(kind)));
    auto& spawner = row.AddComponent<BackgroundSpawner>();
    spawner.dynamicPoolSO = in.pool;
    spawner.playerStateSO = in.playerState;
    spawner.gameStateSO = in.gameState;
    spawner.levelCollectionSO = in.levels;
    spawner.backdropType = kind;
    spawner.spawnDistance = BACKDROP_SPAWN_DISTANCE;
    Answer(row, channels.gamePrepareStartEvent, &spawner, &BackgroundSpawner::OnStartGameListened);
  }

  GameObject& effects = scene.CreateObject("ParticlesEffectsManager");
  auto& manager = effects.AddComponent<ParticlesEffectsManager>();
  manager.dynamicPoolSO = in.pool;
  // The manager's own object serves as the holder for its pool.
  manager.poolHolder = &effects;
  // These are the same play and stop channels that BuildPlayer gives to the controller, so effects
  // can be requested without the controller and this manager holding each other.
  AnswerTyped<ParticleSystemVector3GameEventListener>(effects, channels.playParticleEffectEvent,
                                                      &manager,
                                                      &ParticlesEffectsManager::SpawnParticles);
  AnswerTyped<ParticleSystemGameEventListener>(effects, channels.stopParticleEffectEvent, &manager,
                                               &ParticlesEffectsManager::StopParticles);
}

}  // namespace game
