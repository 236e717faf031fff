/*
 * Turns JSON descriptions of particle effects into templates, instantiates them in a scene and
 * checks the systems that come out. The fixture hands the loader a sprite source of its own that
 * knows a fixed set of names and counts how often a sprite is really made. Good input must end as
 * templates found by name in the asset registry, plus effects that ParticlesSO can pick at random;
 * bad input must leave the registry as it was. The last test takes the other route: it registers
 * the templates with a texture cache, plays four effects through the effects manager and counts
 * the pixels they change in a headless frame.
 */
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/DynamicPoolSO.h"
#include "game/gameplay/ChargeParticleScript.h"
#include "game/gameplay/ParticlesEffectsManager.h"
#include "game/gameplay/ParticlesSO.h"
#include "game/scene/BackgroundTemplates.h"
#include "game/scene/ParticleTemplates.h"

namespace {

using engine::ParticleSystem;
using game::ParticlesSO;
using game::ParticleTemplates;

class ParticlesSOTest : public ::testing::Test {
 protected:
  // Knows the art's particle sprites and counts the loads.
  ParticleTemplates::SpriteSource Sprites() {
    // Lookup and creation are two steps: an unknown name gives an empty function, a known one a
    // function that makes the sprite when called. The loader can thus reject a name without
    // creating anything. Both lambdas hold the fixture's pointer, so they must not outlive it.
    return [this](std::string_view name) -> std::function<const engine::Sprite*()> {
      // The transparent comparator lets contains() take the string_view without building a string
      // first.
      static const std::set<std::string, std::less<>> known{"particle/dust", "particle/puff",
                                                            "particle/ring", "particle/spark",
                                                            "particle/star", "particle/trail_dot"};
      if (!known.contains(name)) {
        return {};
      }
      // The inner function runs long after this call, when the view may point at nothing, so it
      // needs a string of its own.
      const std::string spriteName(name);
      return [this, spriteName] {
        // Counted when the sprite is made, not when its name is looked up; the test of lazy
        // loading depends on that difference.
        ++loads;
        return &engine.assets().Create<engine::Sprite>(spriteName, nullptr,
                                                       engine::RectInt{0, 0, 1, 1}, 1.0f);
      };
    };
  }

  protocol::DataLoadResult Load(const std::string& text) {
    return ParticleTemplates::Load(text, "particles.json", Sprites(), engine.assets(), particles);
  }

  // Must stay above particles, whose initializer creates the object in this engine's registry.
  engine::Engine engine;
  ParticlesSO& particles = engine.assets().Create<ParticlesSO>("ParticlesSO");
  int loads = 0;
};

TEST_F(ParticlesSOTest, TheAuthoredEffectsBuildTheirSystems) {
  const protocol::DataLoadResult result = ParticleTemplates::LoadFile(
      std::filesystem::path(SKYLEAP_ASSET_DIR) / "data" / "particles.json", Sprites(),
      engine.assets(), particles);
  ASSERT_TRUE(result.ok()) << (result.errors.empty() ? "" : result.errors.front());
  EXPECT_TRUE(result.warnings.empty());
  // Has to be checked before the first Instantiate below, which is what makes the sprites.
  EXPECT_EQ(loads, 0) << "sprites load when an effect is first built";

  for (const char* name :
       {"particle/charge", "particle/jump", "particle/trail", "particle/land", "particle/score"}) {
    const auto* tpl = engine.assets().Find<engine::Template>(name);
    ASSERT_NE(tpl, nullptr) << name;
    ParticleSystem* ps =
        engine::TemplateOf<ParticleSystem>(tpl).Instantiate(engine.scene(), nullptr);
    ASSERT_NE(ps, nullptr) << name;
    std::vector<ParticleSystem*> systems;
    // An effect can have child systems, so the sprite and particle limit are checked on what the
    // whole hierarchy yields, not just on the system at the top.
    ps->gameObject().GetComponentsInChildren(systems);
    for (const ParticleSystem* system : systems) {
      EXPECT_NE(system->sprite(), nullptr) << name;
      EXPECT_GT(system->main.maxParticles, 0) << name;
    }
    const auto* growth = ps->gameObject().GetComponent<game::ChargeParticleScript>();
    // Holds in both directions: the charge must carry the growth script and the other four must
    // not.
    EXPECT_EQ(growth != nullptr, std::string(name) == "particle/charge") << name;
    if (growth != nullptr) {
      // The script has to point at the system of this new instance; a pointer still aimed at the
      // template's own system would fail here.
      EXPECT_EQ(growth->ps, ps);
    }
  }
  EXPECT_GT(loads, 0);
  // The charge glows behind the character, the puffs and sparks in front of it.
  const auto effect = [&](const char* name) {
    // Makes a fresh instance at every call, so the checks below look at the authored values and
    // not at a system that has already played.
    return engine::TemplateOf<ParticleSystem>(engine.assets().Find<engine::Template>(name))
        .Instantiate(engine.scene(), nullptr);
  };
  // Both comparisons are strict, so an effect with sorting order 10 itself would fail on either
  // side.
  EXPECT_LT(effect("particle/charge")->sortingOrder(), 10);
  EXPECT_GT(effect("particle/jump")->sortingOrder(), 10);
  EXPECT_EQ(effect("particle/trail")->main.simulationSpace, engine::SimulationSpace::World)
      << "the trail stays behind the character";

  // The getters draw at random; a fixed seed gives the same draws on every run.
  engine::Random::Seed(3);
  EXPECT_EQ(particles.GetRandomJumpDustCloud().get()->name(), "particle/jump");
  EXPECT_EQ(particles.GetRandomLandParticle().get()->name(), "particle/land");
  EXPECT_EQ(particles.GetRandomScoreParticle().get()->name(), "particle/score");
}

TEST_F(ParticlesSOTest, ABrokenDocumentRegistersNothing) {
  struct Case {
    const char* text;
    // Matched as the start of an error line, so the loader may add detail after it, such as the
    // place where the JSON broke.
    const char* error;
  };
  // Positions in the messages count from 0: in the document that lists "a" twice, the second entry
  // is at fault and is reported as effects[1]. Its first entry is valid, which makes it a check
  // that nothing is registered before the whole document has passed.
  const Case cases[] = {
      {R"({"effects": [)", "particles.json: malformed JSON"},
      {R"({})", "particles.json: effects: missing"},
      {R"({"effects": [{"name": "a", "sprite": "particle/nope"}]})",
       "particles.json: effects[0].sprite: unknown sprite \"particle/nope\""},
      {R"({"effects": [{"sprite": "particle/puff"}]})", "particles.json: effects[0].name: missing"},
      {R"({"effects": [{"name": "a", "sprite": "particle/puff", "start_color": "red"}]})",
       "particles.json: effects[0].start_color: must be a colour"},
      {R"({"effects": [{"name": "a", "sprite": "particle/puff", "looping": 1}]})",
       "particles.json: effects[0].looping: must be true or false"},
      {R"({"effects": [{"name": "a", "sprite": "particle/puff", "start_size": [1]}]})",
       "particles.json: effects[0].start_size: must be a number or a list of two numbers"},
      {R"({"effects": [{"name": "a", "sprite": "particle/puff", "lifetime": 2}]})",
       "particles.json: effects[0]: unknown key \"lifetime\""},
      {R"({"effects": [{"name": "a", "sprite": "particle/puff", "max_particles": 0}]})",
       "particles.json: effects[0].max_particles: must be 1 to 1000"},
      {R"({"effects": [{"name": "a", "sprite": "particle/puff",
                        "children": [{"name": "b", "sprite": "particle/puff"}]}]})",
       "particles.json: effects[0].children[0]: unknown key \"name\""},
      {R"({"effects": [{"name": "a", "sprite": "particle/puff"},
                       {"name": "a", "sprite": "particle/star"}]})",
       "particles.json: effects[1]: effect \"a\" is listed twice"},
      {R"({"effects": [{"name": "a", "sprite": "particle/puff"}], "land_particles": ["b"]})",
       "particles.json: land_particles[0]: unknown effect \"b\""},
      {R"({"effects": [{"name": "taken", "sprite": "particle/puff"}]})",
       "particles.json: effects[0].name: a template named \"taken\" exists already"},
  };
  // Takes the name that the last case asks for. It is created before the loop, so it is already
  // part of each size count below.
  engine.assets().Create<engine::Template>("taken");
  engine::LogCapture log;
  for (const Case& c : cases) {
    const std::size_t before = engine.assets().size();
    const protocol::DataLoadResult result = Load(c.text);
    ASSERT_FALSE(result.ok()) << c.text;
    bool found = false;
    // The expected line may stand anywhere among the errors, since one fault can lead to several
    // messages.
    for (const std::string& line : result.errors) {
      found = found || line.starts_with(c.error);
    }
    EXPECT_TRUE(found) << c.text << "\nfirst error: " << result.errors.front();
    // The sprites of the fixture live in the same registry, so an equal size rules out stray
    // sprites as well as templates.
    EXPECT_EQ(engine.assets().size(), before) << c.text;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, result.errors.front()));
  }
  EXPECT_TRUE(particles.landParticles.empty());
  // Picking from an empty list gives an empty result that tests false, not a crash.
  EXPECT_FALSE(particles.GetRandomLandParticle());
}

// The four effects of the character with the art's sprites, close up, as they look a moment into
// each: the charge held a second, the trail behind a leap, the jump puff and the landing puff.
// Each draws on its own quarter of the screen; the picture lands in the build folder
// (screenshots/particles.png).
TEST(ParticlesDrawTest, TheCharactersEffectsDrawWhereTheyPlay) {
  engine::Engine engine;
  engine::RenderSystem render;
  engine.AddSystem(render);
  engine::HeadlessBackend backend({540, 960});
  ASSERT_TRUE(backend.Open(engine));
  engine::GameObject& cameraObject = engine.scene().CreateObject("Main Camera");
  cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.SetOrthographicSize(3.0f);
  // The same colour as the background that the pixel count below compares with. Change one without
  // the other and every untouched pixel counts as drawn.
  const engine::Color sky = engine::Color::FromHex(0x3fb8e6);
  camera.SetBackgroundColor(sky);
  cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
  engine::TextureCache textures(engine);
  auto& particles = engine.assets().Create<ParticlesSO>("ParticlesSO");
  ASSERT_TRUE(game::BackgroundTemplates::RegisterAll(engine, textures, particles).ok());
  auto& pool = engine.assets().Create<game::DynamicPoolSO>("Dynamic Pool SO");
  auto& manager =
      engine.scene().CreateObject("Particles").AddComponent<game::ParticlesEffectsManager>();
  // The manager was created in code, so its pool and holder are set by hand before the first
  // spawn.
  manager.dynamicPoolSO = &pool;
  manager.poolHolder = &engine.scene().CreateObject("Pool Holder");
  auto effect = [&](const char* name) { return engine.assets().Find<engine::Template>(name); };
  auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      backend.Step(engine);
    }
  };

  // Quarters: charge top-left, trail top-right, jump bottom-left, landing bottom-right.
  engine::GameObject& charger = engine.scene().CreateObject("charger");
  charger.transform().SetPosition({-0.8f, 1.5f, 0.0f});
  // The effects start at different times but share one picture. When it is taken the charge has
  // run 60 + 24 + 9 = 93 frames, the trail 24 + 9 = 33, and the jump and landing puffs 9 each.
  manager.SpawnParticles(effect("particle/charge"), {-0.8f, 1.0f, 0.0f}, &charger);
  frames(60);
  engine::GameObject& leaper = engine.scene().CreateObject("leaper");
  leaper.transform().SetPosition({0.2f, 0.6f, 0.0f});
  manager.SpawnParticles(effect("particle/trail"), {0.2f, 0.6f, 0.0f}, &leaper);
  for (int i = 0; i < 24; ++i) {
    const float t = static_cast<float>(i + 1) / 24.0f;
    // An arc from (0.2, 0.6) to (1.4, 1.8): at t = 1 the height is 0.6 + 2.2 - 1.0 = 1.8. Both
    // coordinates stay positive, which keeps the trail in the top right quarter.
    leaper.transform().SetPosition({0.2f + 1.2f * t, 0.6f + 2.2f * t - 1.0f * t * t, 0.0f});
    // One frame per move, so that the system sees the leaper at 24 points along the way and not
    // just at the end.
    frames(1);
  }
  manager.SpawnParticles(effect("particle/jump"), {-0.8f, -1.6f, 0.0f}, nullptr);
  manager.SpawnParticles(effect("particle/land"), {0.8f, -2.4f, 0.0f}, nullptr);
  frames(9);

  engine::Image frame;
  ASSERT_TRUE(backend.renderer()->ReadPixels(frame));
  const std::filesystem::path folder = std::filesystem::path(SKYLEAP_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(frame.SavePng((folder / "particles.png").string()));
  const engine::Color32 background{0x3f, 0xb8, 0xe6, 255};
  // Counts the pixels in one quarter, 540 / 2 = 270 wide and 960 / 2 = 480 high, that differ at
  // all from the background. Row 0 is the top of the picture.
  auto changed = [&](int x0, int y0) {
    int count = 0;
    for (int y = y0; y < y0 + 480; ++y) {
      for (int x = x0; x < x0 + 270; ++x) {
        count += frame.At(x, y) == background ? 0 : 1;
      }
    }
    return count;
  };
  // A quarter has 270 * 480 = 129,600 pixels, so 2000 asks for about 1.5 percent of it to be
  // covered.
  EXPECT_GT(changed(0, 0), 2000) << "charge";
  EXPECT_GT(changed(270, 0), 2000) << "trail";
  EXPECT_GT(changed(0, 480), 2000) << "jump";
  EXPECT_GT(changed(270, 480), 2000) << "landing";
}

}  // namespace
