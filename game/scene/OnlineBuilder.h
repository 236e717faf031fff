#pragma once

#include <string>

namespace engine {
class GameObject;
class HttpClient;
class Scene;
}  // namespace engine

namespace game {

class CountryThemeCollectionSO;
class DynamicPoolSO;
class GameStateSO;
class LevelCollectionSO;
class MenuManager;
class NetworkManager;
class PlayerPrefSO;
class Preloader;
class SkinCollection;
class StringVariable;
struct SceneChannels;

// The scene's start-up preload and server client: their objects, fields and the channels they
// answer.
class OnlineBuilder {
 public:
  struct Inputs {
    engine::Scene* scene = nullptr;
    const SceneChannels* channels = nullptr;
    // The server client's transport; without one (or without an address) the game is offline.
    engine::HttpClient* http = nullptr;
    // The base address of the developer's own server (--server); empty: the build's address.
    std::string developmentServer;
    GameStateSO* gameState = nullptr;
    PlayerPrefSO* playerPrefs = nullptr;
    DynamicPoolSO* pool = nullptr;
    SkinCollection* skins = nullptr;
    LevelCollectionSO* levels = nullptr;
    CountryThemeCollectionSO* themes = nullptr;
    MenuManager* menuManager = nullptr;
    engine::GameObject* loadingText = nullptr;
    StringVariable* startMenuID = nullptr;
    StringVariable* messageMenuID = nullptr;
    StringVariable* syncDataMenuID = nullptr;
    StringVariable* blockerID = nullptr;
  };

  // Call inside a Scene::Batch.
  static Preloader& BuildPreloader(const Inputs& in);
  static NetworkManager& BuildNetwork(const Inputs& in);
};

}  // namespace game
