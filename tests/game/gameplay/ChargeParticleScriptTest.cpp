#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "game/gameplay/ChargeParticleScript.h"

namespace {

class ChargeParticleScriptTest : public ::testing::Test {
 protected:
  ChargeParticleScriptTest() {
    engine::Scene::Batch batch(engine.scene());
    engine::GameObject& object = engine.scene().CreateObject("charge");
    ps = &object.AddComponent<engine::ParticleSystem>();
    object.AddComponent<game::ChargeParticleScript>().ps = ps;
    object.SetActive(false);
  }

  // Activates the effect, as the pool does when it hands it out, and holds for steps physics
  // steps of 0.02 s, one per frame.
  float SizeAfter(int steps) {
    ps->gameObject().SetActive(true);
    for (int i = 0; i < steps; ++i) {
      engine.Tick(engine::Time::FIXED_DELTA_TIME);
    }
    const float size = ps->main.startSize.max;
    ps->gameObject().SetActive(false);
    return size;
  }

  engine::Engine engine;
  engine::ParticleSystem* ps = nullptr;
};

TEST_F(ChargeParticleScriptTest, StartSizeGrowsWithTheHoldTimeWithinTheChargeBounds) {
  struct Case {
    int steps;
    float size;
  };
  const Case cases[] = {
      {5, 1.6f},    // 0.1 s counts as 0.3 s
      {15, 1.6f},   // 0.3 s
      {50, 3.0f},   // 1 s
      {75, 4.0f},   // 1.5 s
      {100, 5.0f},  // 2 s
      {150, 5.0f},  // 3 s counts as 2 s
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(SizeAfter(c.steps), c.size, 1e-4f) << c.steps * 0.02f << " s";
    EXPECT_EQ(ps->main.startSize.min, ps->main.startSize.max) << "a constant size";
  }
}

}  // namespace
