// The backdrop and the character's particle effects on a long stage. One frame of a stage of 300
// jump buildings, the character running right and jumping every 1.2 s (charge, jump puff,
// trail, landing puff through the particle manager), the camera following it, with the backdrop
// (picture and five rows of the Singapore theme) on or off. The figures that matter, printed at
// the end: the frame with the backdrop over the frame without it, and the heap allocations per
// frame once every pool has reached its working size.
//
//   BM_StageFrame/<backdrop>        the engine's share of a frame: scene, particles, culling and
//                                   draw calls into a renderer that drops them
//   BM_StageFrameDrawn/<backdrop>   the whole frame through the headless software renderer
//   BM_GameFrame/<backdrop>         the game itself on stage 500 (the whole scene: the bot
//                                   playing, physics, menus, UI, backdrop), its draws dropped

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "apps/skyleap/AutoPlayer.h"
#include "apps/skyleap/Platform.h"
#include "bench/AllocationCounter.h"
#include "bench/NullRenderer.h"
#include "bench/RatioReporter.h"
#include "engine/app/Engine.h"
#include "engine/app/EngineSystem.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/DynamicPoolSO.h"
#include "game/core/GameEvent.h"
#include "game/gameplay/Background.h"
#include "game/gameplay/BackgroundItem.h"
#include "game/gameplay/BackgroundSpawner.h"
#include "game/gameplay/GameStateSO.h"
#include "game/gameplay/ParticlesEffectsManager.h"
#include "game/gameplay/ParticlesSO.h"
#include "game/gameplay/PlayerStateSO.h"
#include "game/levels/CountryThemeCollectionSO.h"
#include "game/levels/LevelCollectionSO.h"
#include "game/levels/LevelSO.h"
#include "game/levels/ThemeLoader.h"
#include "game/scene/BackgroundTemplates.h"
#include "game/scene/GameSceneBuilder.h"

namespace {
auto& gAllocations = bench::allocations;
}  // namespace

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
constexpr int BUILDINGS = 300;
constexpr float RUN_SPEED = 6.0f;    // world units per second
constexpr float JUMP_PERIOD = 1.2f;  // seconds from one charge to the next
constexpr float CHARGE_SECONDS = 0.5f;
constexpr float FLIGHT_SECONDS = 0.45f;
const std::filesystem::path ASSETS = SKYLEAP_ASSET_DIR;

// The character: runs right at RUN_SPEED, and asks for its effects as the player controller does
// (charge on the press, stop charge, jump puff and trail on the release, stop trail and landing
// puff on the landing). The camera keeps it 5.5 units from the view's left edge.
struct Runner : engine::Component {
  game::ParticlesEffectsManager* effects = nullptr;
  game::PlayerStateSO* playerState = nullptr;
  engine::Transform* cameraTransform = nullptr;
  const engine::Template* charge = nullptr;
  const engine::Template* jump = nullptr;
  const engine::Template* trail = nullptr;
  const engine::Template* land = nullptr;
  float speed = RUN_SPEED;
  float clock = 0.0f;
  int phase = 0;  // 0 standing, 1 charging, 2 flying

  void Update() override {
    const float dt = time().deltaTime();
    engine::Vector3 p = transform().position();
    p.x += speed * dt;
    transform().SetPosition(p);
    playerState->currentPosition = {p.x, p.y};
    const engine::Vector3 c = cameraTransform->position();
    cameraTransform->SetPosition({p.x + 0.125f, c.y, c.z});

    clock += dt;
    if (phase == 0 && clock >= JUMP_PERIOD - CHARGE_SECONDS - FLIGHT_SECONDS) {
      effects->SpawnParticles(charge, p + engine::Vector3{0, -0.5f, 0}, &gameObject());
      phase = 1;
    } else if (phase == 1 && clock >= JUMP_PERIOD - FLIGHT_SECONDS) {
      effects->StopParticles(charge);
      effects->SpawnParticles(jump, p, nullptr);
      effects->SpawnParticles(trail, p, &gameObject());
      phase = 2;
    } else if (phase == 2 && clock >= JUMP_PERIOD) {
      effects->StopParticles(trail);
      effects->SpawnParticles(land, p + engine::Vector3{0, -1.0f, 0}, nullptr);
      phase = 0;
      clock -= JUMP_PERIOD;
    }
  }
};

// One stage, built once per benchmark run.
struct Stage {
  engine::Engine engine;
  engine::RenderSystem render;
  std::unique_ptr<engine::HeadlessBackend> backend;
  bench::NullRenderer nullRenderer{{WIDTH, HEIGHT}};
  engine::TextureCache textures{engine};
  engine::Camera* camera = nullptr;
  game::DynamicPoolSO& pool = engine.assets().Create<game::DynamicPoolSO>("Dynamic Pool SO");
  game::GameStateSO& gameState = engine.assets().Create<game::GameStateSO>("GameStateSO");
  game::PlayerStateSO& playerState = engine.assets().Create<game::PlayerStateSO>("PlayerStateSO");
  game::ParticlesSO& particles = engine.assets().Create<game::ParticlesSO>("ParticlesSO");
  game::CountryThemeCollectionSO& themes =
      engine.assets().Create<game::CountryThemeCollectionSO>("themes");
  game::LevelCollectionSO& levels = engine.assets().Create<game::LevelCollectionSO>("levels");
  std::vector<game::BackgroundSpawner*> spawners;
  Runner* runner = nullptr;
  bool ok = false;

  Stage(bool backdrop, bool drawn) {
    engine.SetScreenSize({WIDTH, HEIGHT});
    engine.AddSystem(render);
    if (drawn) {
      backend = std::make_unique<engine::HeadlessBackend>(engine::ScreenSize{WIDTH, HEIGHT});
      backend->Open(engine);
    } else {
      engine.Provide<engine::Renderer>(&nullRenderer);
    }
    engine::Random::Seed(11);
    engine::GameObject& cameraObject = engine.scene().CreateObject("Main Camera");
    cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    camera = &cameraObject.AddComponent<engine::Camera>();
    camera->SetOrthographicSize(10.0f);
    cameraObject.transform().SetPosition({0.125f, 1.0f, -10.0f});

    if (!game::BackgroundTemplates::RegisterAll(engine, textures, particles, ASSETS).ok()) {
      return;
    }
    const nlohmann::json art = [] {
      std::ifstream in(ASSETS / "data" / "sprites.json");
      return nlohmann::json::parse(in)["sprites"];
    }();
    LayStage(art);
    Effects();
    if (backdrop && !Backdrop()) {
      return;
    }
    ok = true;
  }

  // The jump buildings: the art's Singapore buildings, 1.5 units apart, heights varying.
  void LayStage(const nlohmann::json& art) {
    float x = -1.0f;
    for (int i = 0; i < BUILDINGS; ++i) {
      const int columns = 1 + (i * 7) % 4;
      const std::string key = "building/Singapore/tile_" + std::to_string(columns) + "_column/" +
                              (i % 2 == 0 ? "a" : "b");
      game::ManifestSprite entry;
      entry.file = art[key]["file"].get<std::string>();
      entry.size = {art[key]["size"][0].get<float>(), art[key]["size"][1].get<float>()};
      entry.pivot = {art[key]["pivot"][0].get<float>(), 1.0f - art[key]["pivot"][1].get<float>()};
      engine::GameObject& building = engine.scene().CreateObject(key);
      building.AddComponent<engine::SpriteRenderer>().SetSprite(
          game::BackgroundTemplates::LoadSprite(textures, entry));
      building.transform().SetPosition(
          {x + static_cast<float>(columns) * 0.5f, -9.0f + static_cast<float>((i * 5) % 4), 0});
      x += static_cast<float>(columns) + 1.5f;
    }
  }

  void Effects() {
    engine::Scene::Batch batch(engine.scene());
    auto& manager =
        engine.scene().CreateObject("Particles").AddComponent<game::ParticlesEffectsManager>();
    manager.dynamicPoolSO = &pool;
    manager.poolHolder = &engine.scene().CreateObject("Pool Holder");
    engine::GameObject& character = engine.scene().CreateObject("Player");
    character.transform().SetPosition({0.0f, -2.0f, 0.0f});
    runner = &character.AddComponent<Runner>();
    runner->effects = &manager;
    runner->playerState = &playerState;
    runner->cameraTransform = &camera->transform();
    auto find = [&](const char* name) { return engine.assets().Find<engine::Template>(name); };
    runner->charge = find("particle/charge");
    runner->jump = find("particle/jump");
    runner->trail = find("particle/trail");
    runner->land = find("particle/land");
  }

  bool Backdrop() {
    const auto loaded = game::ThemeLoader::LoadFile(
        ASSETS / "data" / "themes.json",
        [this](std::string_view name) -> const engine::Template* {
          if (auto* found = engine.assets().Find<engine::Template>(name)) {
            return found;
          }
          return &engine.assets().Create<engine::Template>(std::string(name));
        },
        engine.assets(), themes);
    if (!loaded.ok()) {
      return false;
    }
    themes.Init();
    auto& level = engine.assets().Create<game::LevelSO>("level");
    level.countryCollectionSO = &themes;
    level.Countries = {game::Country::Singapore};
    levels.levelSOLinks = {{1, &level}};
    levels.Init();

    auto& background = engine.scene().CreateObject("Background").AddComponent<game::Background>();
    background.gameStateSO = &gameState;
    background.levelCollectionSO = &levels;
    for (const game::Country country : game::ALL_COUNTRIES) {
      const std::string id = "bg_" + std::string(game::CountryName(country)) + "_1";
      background.backgroundItems.push_back(
          engine::TemplateOf<game::BackgroundItem>(engine.assets().Find<engine::Template>(id))
              .Instantiate(engine.scene(), nullptr));
    }
    background.ChangeBgSprite();
    for (const game::BackdropType type : game::ALL_BACKDROP_TYPES) {
      engine::Scene::Batch batch(engine.scene());
      auto& spawner = engine.scene()
                          .CreateObject(std::string(game::BackdropTypeName(type)))
                          .AddComponent<game::BackgroundSpawner>();
      spawner.dynamicPoolSO = &pool;
      spawner.playerStateSO = &playerState;
      spawner.gameStateSO = &gameState;
      spawner.levelCollectionSO = &levels;
      spawner.backdropType = type;
      spawners.push_back(&spawner);
    }
    for (game::BackgroundSpawner* spawner : spawners) {
      spawner->OnStartGameListened();
    }
    return true;
  }

  void Frame() {
    if (backend) {
      backend->Step(engine);
    } else {
      engine.Tick(engine::HeadlessBackend::FRAME_TIME);
    }
  }

  // Whether every pool has reached its bound: from then on a stage creates nothing.
  bool PoolsFull() const {
    for (const game::BackgroundSpawner* spawner : spawners) {
      if (!spawner->buildingPrefabs) {
        return false;
      }
      for (const auto& tpl : *spawner->buildingPrefabs) {
        const game::DynamicPoolBase* p = pool.FindPool(*tpl.get());
        if (p == nullptr || p->inUseCount() < game::BackgroundSpawner::COUNT_LIMIT) {
          return false;
        }
      }
    }
    const game::DynamicPoolBase* jumps = pool.FindPool(*runner->jump);
    return jumps != nullptr && jumps->inUseCount() == game::ParticlesEffectsManager::COUNT_LIMIT;
  }

  // Runs until every pool is full (the character sprinting, so that the slow rows fill too),
  // then a little at the normal pace. False when the pools never fill.
  bool WarmUp() {
    runner->speed = RUN_SPEED * 20.0f;
    for (int frame = 0; frame < 20000 && !PoolsFull(); ++frame) {
      Frame();
    }
    runner->speed = RUN_SPEED;
    for (int frame = 0; frame < 240; ++frame) {
      Frame();
    }
    return PoolsFull();
  }
};

void Run(benchmark::State& state, bool drawn) {
  const bool backdrop = state.range(0) != 0;
  Stage stage(backdrop, drawn);
  if (!stage.ok || !stage.WarmUp()) {
    state.SkipWithError("the stage could not be built or its pools never filled");
    return;
  }
  const std::size_t before = gAllocations.load();
  std::int64_t frames = 0;
  for (auto _ : state) {
    stage.Frame();
    ++frames;
  }
  const double perFrame =
      static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames);
  state.counters["allocs/frame"] = perFrame;
  state.counters["drawn"] = stage.render.lastFrame().drawn;
  state.counters["culled"] = stage.render.lastFrame().culled;
}

// Stands in for the bot in the frame and keeps the time it takes and the allocations it makes:
// the bot plays the player's part, which costs the game nothing, so the game's frame is the
// frame without it.
class TimedBot : public engine::EngineSystem {
 public:
  explicit TimedBot(engine::EngineSystem& bot) : bot_(bot) {}
  engine::SystemOrder order() const override { return bot_.order(); }
  void EndFrame(engine::Engine& engine) override {
    const std::size_t allocations = gAllocations.load();
    const auto start = std::chrono::steady_clock::now();
    bot_.EndFrame(engine);
    spent_ += std::chrono::steady_clock::now() - start;
    allocations_ += gAllocations.load() - allocations;
  }
  // The time taken since the last call.
  std::chrono::duration<double> Take() { return std::exchange(spent_, {}); }
  std::size_t allocations() const { return allocations_; }

 private:
  engine::EngineSystem& bot_;
  std::chrono::duration<double> spent_{};
  std::size_t allocations_ = 0;
};

// Both sides play the same number of frames (about 40 minutes of play), so that they see a like
// share of stage set-ups, falls and menus.
constexpr int GAME_FRAMES = 150000;
constexpr int FIRST_STAGE = 499;
constexpr int COUNTRIES = 5;
constexpr int WARM_UP_FRAME_CAP = 400000;

// The game as it runs headless with the bot on stage 500 (0-based 499: 163 buildings with
// movers) and on, after a warm-up through a stage of every country; with the backdrop off, the
// picture and the rows are switched off before the stage is set up. Every iteration is one
// frame, timed without the bot's share; the stage is laid out again when the bot falls or
// finishes, as in the game.
void BM_GameFrame(benchmark::State& state) {
  const bool backdrop = state.range(0) != 0;
  const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                     ("skyleap-scenery-bench-" + std::to_string(backdrop));
  std::filesystem::remove_all(data);
  {
    app::LaunchOptions options;
    options.headless = true;
    options.seed = 500;
    options.dataDir = data.string();
    options.screenWidth = WIDTH;
    options.screenHeight = HEIGHT;
    options.autoplay = true;
    app::Platform game(options);
    if (!game.Open()) {
      state.SkipWithError(("the game did not start: " + game.openError()).c_str());
      return;
    }
    bench::NullRenderer dropped{{WIDTH, HEIGHT}};
    game.engine().Provide<engine::Renderer>(&dropped);
    TimedBot bot(*game.bot());
    game.engine().RemoveSystem(*game.bot());
    game.engine().AddSystem(bot);
    game.RunFrames(60);
    if (!backdrop) {
      std::vector<engine::Component*> parts;
      for (const engine::Transform* root : game.engine().scene().roots()) {
        std::vector<game::BackgroundSpawner*> spawners;
        std::vector<game::Background*> pictures;
        root->gameObject().GetComponentsInChildren(spawners, true);
        root->gameObject().GetComponentsInChildren(pictures, true);
        parts.insert(parts.end(), spawners.begin(), spawners.end());
        parts.insert(parts.end(), pictures.begin(), pictures.end());
      }
      for (engine::Component* part : parts) {
        part->gameObject().SetActive(false);
      }
    }
    game.scene()->gameState().currentStage = FIRST_STAGE;
    game.scene()->channels().gameRestartEvent->Raise();
    // Warm-up: five stages, one of each country, so that every picture has been loaded and every
    // pool has reached its working size.
    for (int frame = 0; frame < WARM_UP_FRAME_CAP &&
                        game.scene()->gameState().currentStage < FIRST_STAGE + COUNTRIES;
         ++frame) {
      game.RunFrames(1);
    }
    const std::size_t before = gAllocations.load() - bot.allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      bot.Take();
      game.RunFrames(1);
      const std::chrono::duration<double> frame = std::chrono::steady_clock::now() - start;
      state.SetIterationTime((frame - bot.Take()).count());
      ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(gAllocations.load() - bot.allocations() - before) /
        static_cast<double>(frames);
    game.engine().RemoveSystem(bot);
    game.engine().AddSystem(*game.bot());
  }
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_GameFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(GAME_FRAMES);

void BM_StageFrame(benchmark::State& state) {
  Run(state, false);
}
BENCHMARK(BM_StageFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_StageFrameDrawn(benchmark::State& state) {
  Run(state, true);
}
BENCHMARK(BM_StageFrameDrawn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  // The backdrop's frame over the frame without it.
  bench::RatioReporter reporter([](const bench::RatioReporter::Times& times) {
    for (const std::string frame : {"BM_StageFrame", "BM_StageFrameDrawn", "BM_GameFrame"}) {
      bench::RatioReporter::PrintRatio(times, frame + "/1", frame + "/0",
                                       frame + ": backdrop on / off");
    }
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
