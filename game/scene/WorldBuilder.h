#pragma once

#include "game/scene/CharacterRig.h"

namespace engine {
class AssetRegistry;
class Camera;
class CapsuleCollider2D;
class GameObject;
class RigidBody2D;
class Scene;
}  // namespace engine

namespace game {

class ArtLoader;
class BuildingSpawner;
class CameraManager;
class DynamicPoolSO;
class GameStateSO;
class LevelCollectionSO;
class PlayerController;
class PlayerPrefSO;
class PlayerSkin;
class PlayerStateSO;
class SimulationWindow;
class SkinCollection;
class SpriteManifest;
struct SceneChannels;

// The world of play: the camera with the ground and the left bound that ride with it; the
// character (its rig with every skin filed, body and capsule, the picture of the parts under
// one object that turns toward the flight, the skin it wears, the controller with its sounds
// and particle effects, the score trigger at its feet); what follows the character (the
// camera's manager, the building row with its flag and its simulation window); and the scenery
// (the sky picture, the backdrop rows, the particle effects). Each part is its own call, so
// that the scene's wiring keeps its objects in their order among the others.
class WorldBuilder {
 public:
  struct Inputs {
    engine::Scene* scene = nullptr;
    engine::AssetRegistry* assets = nullptr;
    const SceneChannels* channels = nullptr;
    ArtLoader* art = nullptr;
    const SpriteManifest* manifest = nullptr;
    GameStateSO* gameState = nullptr;
    PlayerStateSO* playerState = nullptr;
    PlayerPrefSO* playerPrefs = nullptr;
    SkinCollection* skins = nullptr;
    LevelCollectionSO* levels = nullptr;
    DynamicPoolSO* pool = nullptr;
  };

  // What the scene keeps of the world.
  struct World {
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    CharacterRig rig;
    engine::GameObject* player = nullptr;
    engine::RigidBody2D* playerBody = nullptr;
    engine::CapsuleCollider2D* playerCapsule = nullptr;
    PlayerController* playerController = nullptr;
    PlayerSkin* playerSkin = nullptr;
    CameraManager* cameraManager = nullptr;
    engine::GameObject* flag = nullptr;
    BuildingSpawner* buildingSpawner = nullptr;
    SimulationWindow* simulationWindow = nullptr;
  };

  // Each call inside a Scene::Batch, in this order. The camera, the ground and the left bound.
  static World BuildCamera(const Inputs& in);
  // The character, inactive until a run sets it up; the sounds and the particle templates must
  // be registered.
  static void BuildPlayer(const Inputs& in, World& world);
  // The camera's manager, the flag, the building row and its simulation window, all following
  // the character.
  static void BuildStage(const Inputs& in, World& world);
  // The sky picture, the backdrop rows and the particle effects.
  static void BuildScenery(const Inputs& in);
};

}  // namespace game
