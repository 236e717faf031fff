/*
 * Reads the running game and returns it as one JSON object. Take fills that object key by key, and
 * because ordered_json keeps insertion order, the order of its statements is the order of the
 * printed keys. The helpers and the name functions turn pointers and enum numbers into values that
 * can be printed even when a part is absent or a number is unknown. Nothing is kept between calls:
 * the log lines and frame times come from the caller, so what they cover is the caller's choice.
 */
#include "apps/skyleap/StateSnapshot.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "apps/skyleap/AutoPlayer.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/VideoAdsManager.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioSO.h"
#include "game/data/PlayerPrefSO.h"
#include "game/data/SkinModel.h"
#include "game/gameplay/BackgroundSpawner.h"
#include "game/gameplay/Building.h"
#include "game/gameplay/BuildingSpawner.h"
#include "game/gameplay/GameStateSO.h"
#include "game/gameplay/PlayerStateSO.h"
#include "game/gameplay/ScoreEffect.h"
#include "game/network/NetworkManager.h"
#include "game/scene/GameSceneBuilder.h"
#include "game/skins/GachaMenu.h"
#include "game/skins/PlayerSkin.h"
#include "game/ui/MenuManager.h"
#include "game/ui/localization/LocalizationService.h"

namespace app {
namespace {

using nlohmann::ordered_json;

// The gacha and the character's dress: the skin the character shows (by its pictures), the
// skins owned, whether a spin runs and the skins whose tiles are lit.
ordered_json SkinsState(const game::GameSceneBuilder& scene) {
  // May be null, in which case "worn" prints as null instead of an id.
  const game::SkinModel* worn = scene.playerSkin().WornSkin();
  const game::GachaMenu* gacha = scene.menus().gachaMenu;
  // The explicit ordered_json on both branches is needed because an id and nullptr share no common
  // type for the conditional. Without a gacha menu the object keeps its shape: spinning is false
  // and highlighted is an empty list.
  return {{"worn", worn != nullptr ? ordered_json(worn->id) : ordered_json(nullptr)},
          {"owned", scene.playerPrefs().userModel().skins},
          {"spinning", gacha != nullptr && gacha->isSpinningGacha},
          {"highlighted", gacha != nullptr ? gacha->HighlightedSkins() : std::vector<int>{}}};
}

// A missing building prints as null, so a reader can't mistake it for a real index.
ordered_json IndexOf(const game::Building* building) {
  return building != nullptr ? ordered_json(building->BuildingIndex()) : ordered_json(nullptr);
}

}  // namespace

// Take casts the enum to int before calling this, so the case numbers must follow the enum's
// values. A number outside 0 to 2 gives "Unknown" instead of failing.
const char* StateSnapshot::GameStateName(int state) {
  switch (state) {
    case 0:
      return "Pending";
    case 1:
      return "InGame";
    case 2:
      return "GameOver";
    default:
      return "Unknown";
  }
}

// The range test guards the array access: 4 gives "Die", while -1 and 5 give "Unknown". The
// literal 5 is the length of the list and has to change with it.
const char* StateSnapshot::PlayerStateName(int state) {
  static const char* const names[] = {"Idle", "PrepareJump", "Jump", "Slide", "Die"};
  return state >= 0 && state < 5 ? names[state] : "Unknown";
}

// Same scheme as the player states, with 3 as the length: 2 gives "UpDown" and 3 gives "Unknown".
const char* StateSnapshot::BuildingTypeName(int type) {
  static const char* const names[] = {"Normal", "LeftRight", "UpDown"};
  return type >= 0 && type < 3 ? names[type] : "Unknown";
}

// The bot may be null. The scene and the UI are references and must be alive for the whole call.
// Values are gathered in one pass, so they describe the game at the moment of the call.
ordered_json StateSnapshot::Take(const game::GameSceneBuilder& scene, engine::UiSystem& ui,
                                 const AutoPlayer* bot, const std::vector<engine::LogLine>& log,
                                 const engine::FrameTimes& frameTimes) {
  engine::Engine& engine = scene.engine();
  const game::GameStateSO& game = scene.gameState();
  const game::PlayerStateSO& player = scene.playerState();
  ordered_json s;
  s["frame"] = engine.time().frameCount();
  s["time"] = engine.time().time();
  s["game_state"] = GameStateName(static_cast<int>(game.currentGameState));
  s["current_stage"] = game.currentStage;
  s["can_revive"] = game.canRevive;

  // The transform's own position, which can differ from the drawn_x printed beside it.
  const engine::Vector3 at = scene.player().transform().position();
  // Where the frame draws them, between the last two physics steps.
  engine::RenderSystem* render = engine.Find<engine::RenderSystem>();
  // Without a render system there is no drawn position to ask for, so drawn_x falls back to the
  // transform's x and equals the plain x.
  auto drawnX = [&](const engine::Transform& t) {
    return render != nullptr ? render->DrawnPosition(engine, t).x : t.position().x;
  };
  const engine::Vector2 velocity = scene.playerBody().velocity();
  s["player"] = {{"state", PlayerStateName(static_cast<int>(player.currentState))},
                 {"x", at.x},
                 {"y", at.y},
                 {"vx", velocity.x},
                 {"vy", velocity.y},
                 {"score", player.currentScore},
                 {"current_building", IndexOf(player.CurrentBuilding())},
                 {"confirmed_building", IndexOf(player.ConfirmedBuilding())},
                 {"visible", scene.player().activeSelf()},
                 {"drawn_x", drawnX(scene.player().transform())}};
  const engine::Vector3 camera = scene.camera().transform().position();
  s["camera"] = {{"x", camera.x}, {"y", camera.y}, {"drawn_x", drawnX(scene.camera().transform())}};

  // Starts as an explicit array because a default ordered_json is null: with no buildings the key
  // must print [] and not null. The other lists below start the same way.
  ordered_json buildings = ordered_json::array();
  for (const game::Building* b : scene.buildingSpawner().Buildings()) {
    const engine::Vector3 p = b->transform().position();
    const engine::Vector2 corner = b->TopLeftPosition();
    // The right edge is derived from the roof's left corner and the box width: a corner at x 2
    // with a width of 3 gives left 2 and right 5.
    buildings.push_back({{"index", b->BuildingIndex()},
                         {"x", p.x},
                         {"y", p.y},
                         {"type", BuildingTypeName(static_cast<int>(b->buildingType))},
                         {"is_last", b->IsLastBuilding()},
                         {"roof_y", corner.y},
                         {"left", corner.x},
                         {"right", corner.x + b->BoxSize().x}});
  }
  s["buildings"] = std::move(buildings);
  s["menus"] = scene.menuManager().AllOpenedMenus();

  // An explicit object, so that a screen without labels prints {} and not null.
  ordered_json texts = ordered_json::object();
  std::map<std::string, int> seen;
  for (const engine::UiSystem::TextInfo& t : ui.ListTexts()) {
    // Counts how often each name has come up, since a repeated key would overwrite the earlier
    // text. Three labels called "Label" become "Label", "Label#2" and "Label#3", numbered in the
    // order ListTexts returns them.
    const int n = ++seen[t.name];
    texts[n == 1 ? t.name : t.name + "#" + std::to_string(n)] = t.text;
  }
  s["texts"] = std::move(texts);
  // Widgets form an array, so elements with the same name stay separate entries and need no
  // suffix.
  ordered_json widgets = ordered_json::array();
  for (const engine::UiSystem::WidgetInfo& w : ui.ListWidgets()) {
    widgets.push_back({{"name", w.name},
                       {"x", w.rect.x},
                       {"y", w.rect.y},
                       {"w", w.rect.width},
                       {"h", w.rect.height},
                       {"interactable", w.interactable}});
  }
  s["widgets"] = std::move(widgets);
  ordered_json lines = ordered_json::array();
  for (const engine::LogLine& line : log) {
    lines.push_back({{"level", engine::LogLevelName(line.level)}, {"text", line.text}});
  }
  s["log"] = std::move(lines);

  const game::PlayerPrefSO& prefs = scene.playerPrefs();
  s["user"] = prefs.userModel().ToJson();
  // Whether a token is held and still valid, never the token itself.
  s["prefs"] = {{"language", prefs.Language()},
                {"sfx_volume", prefs.SfxVolume()},
                {"bgm_volume", prefs.BgmVolume()},
                {"can_ask_to_review", prefs.CanAskToReview()},
                {"has_local_unsaved_change", prefs.HasLocalUnsavedChanges()},
                {"token_valid", prefs.IsAccessTokenValid()}};
  const game::LocalizationService* localization = game::LocalizationService::Instance();
  // The localization service's language wins while the service exists. Until then the stored
  // preference stands in, so this key can differ from the language under "prefs".
  s["language"] = localization != nullptr ? localization->Localization() : prefs.Language();
  s["ads"] = game::VideoAdsManager::ConsoleState();
  const game::NetworkManager& network = scene.network();
  // A network manager without an HTTP client counts as zero requests in flight. The required
  // version prints as null until one is held, and both branches of that conditional are written as
  // json to give it a single type.
  s["network"] = {
      {"server", network.basePath()},
      {"preloaded", game.isPreloaded},
      {"in_flight", network.httpClient != nullptr ? network.httpClient->inFlight() : 0},
      {"required_version", game.serverRequiredVersion ? nlohmann::json(*game.serverRequiredVersion)
                                                      : nlohmann::json()}};
  s["autoplay"] = bot != nullptr && bot->continuous();
  // Without an audio manager the whole "audio" key is left out, unlike the values above that print
  // as null, so a reader has to test for the key.
  if (const game::AudioManager* audio = scene.audioManager()) {
    std::vector<std::string> playing;
    // Entries without an audioSO have no name to print and are skipped. An effect playing twice is
    // listed twice.
    for (const auto& [id, play] : audio->sfxAudioDatas()) {
      if (play.audioSO != nullptr) {
        playing.push_back(play.audioSO->name());
      }
    }
    // Sorted by name, so the output doesn't depend on the order in which the manager holds its
    // effects.
    std::sort(playing.begin(), playing.end());
    const bool musicPlaying =
        audio->bgmAudioSource != nullptr && audio->bgmAudioSource->isPlaying();
    // "effects" and "sfx" carry the same list, and a change to one should keep the other equal.
    s["audio"] = {{"music_playing", musicPlaying},
                  {"effects", playing},
                  {"bgm", audio->currentBgm() != nullptr ? ordered_json(audio->currentBgm()->name())
                                                         : ordered_json(nullptr)},
                  {"sfx", playing}};
  }
  s["backdrop"] = game::BackgroundSpawner::BackdropReport(engine.scene());
  s["popups"] = game::ScoreEffect::PopupTexts(engine.scene());
  // To the microsecond: finer figures would only be noise.
  auto ms = [](double value) { return std::round(value * 1000.0) / 1000.0; };
  // The figures are already milliseconds, so three decimals are kept: 16.66667 prints as 16.667.
  s["frame_ms"] = {{"last", ms(frameTimes.lastMs)}, {"max", ms(frameTimes.maxMs)}};
  s["skins"] = SkinsState(scene);
  return s;
}

}  // namespace app
