/*
 * Drives a small state machine frame by frame and checks which state it is in, which triggers are
 * left and what the clips write to the objects. The fixture builds clips, controller and a
 * two-object tree; the tests set parameters, tick the engine and then read the results, since
 * transitions are taken during a tick. A separate test evaluates curves directly, without an
 * engine.
 */
#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Animator;
using engine::AnimatorController;

// The character's machine: the triggers "PrepareJump", "Jump", "Land" and the boolean "IsAlive".
// The charge squashes the body, the landing lasts half a second and returns to idle.
class CharacterAnimator : public ::testing::Test {
 protected:
  CharacterAnimator() {
    charge.SetCurve("Body", AnimatedProperty::ScaleY, AnimationCurve::Linear(0, 1, 1, 0.6f));
    // Starts 0.2 below and is back at 0 after 0.5 s, which makes this clip half a second long.
    land.SetCurve("Body", AnimatedProperty::PositionY, AnimationCurve::Linear(0, -0.2f, 0.5f, 0));
    idle.SetSpriteFrames("", {{0.0f, &standing}, {0.5f, &blinking}});
    // The last sprite key is at 0.5 s; a length of 1 s gives the second sprite the other half of
    // each loop.
    idle.SetLength(1.0f);
    idle.SetLooping(true);

    controller.AddTrigger("PrepareJump");
    controller.AddTrigger("Jump");
    controller.AddTrigger("Land");
    // Starts true, otherwise the any-state transition to Dead would apply from the start.
    controller.AddBool("IsAlive", true);
    controller.AddState("Idle", &idle);
    controller.AddState("PrepareJump", &charge);
    controller.AddState("Jump", nullptr);
    controller.AddState("Land", &land);
    controller.AddState("Dead", nullptr);
    controller.AddTransition("Idle", "PrepareJump").WhenTrigger("PrepareJump");
    controller.AddTransition("PrepareJump", "Jump").WhenTrigger("Jump");
    controller.AddTransition("Jump", "Land").WhenTrigger("Land");
    // Exit time counts clip lengths, not seconds: 1.0 of the 0.5 s landing is reached after four
    // frames of 0.125 s.
    controller.AddTransition("Land", "Idle").AfterExitTime(1.0f);
    controller.AddAnyStateTransition("Dead").WhenFalse("IsAlive");
    controller.AddTransition("Dead", "Idle").WhenTrue("IsAlive");

    auto& character = engine.scene().CreateObject("character");
    character.AddComponent<engine::SpriteRenderer>();
    // The clips address this child by the name "Body", so the name here must match the one given
    // to SetCurve.
    body = &engine.scene().CreateObject("Body", &character.transform());
    animator = &character.AddComponent<Animator>();
    animator->SetController(&controller);
  }

  // Frames of 1/8 s: exact in binary, so state times add up exactly.
  void Frames(int count, float dt = 0.125f) {
    for (int i = 0; i < count; ++i) {
      engine.Tick(dt);
    }
  }

  const engine::Sprite* Shown() const {
    return animator->gameObject().GetComponent<engine::SpriteRenderer>()->sprite();
  }

  engine::Engine engine;
  engine::Sprite standing{nullptr, {0, 0, 1, 1}, 1.0f};
  engine::Sprite blinking{nullptr, {0, 0, 1, 1}, 1.0f};
  AnimationClip idle, charge, land;
  AnimatorController controller;
  engine::GameObject* body = nullptr;
  Animator* animator = nullptr;
};

TEST_F(CharacterAnimator, AJumpRunsThroughItsStatesOnTheTriggers) {
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_TRUE(animator->GetBool("IsAlive"));
  animator->SetTrigger("PrepareJump");
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "PrepareJump");
  EXPECT_FALSE(animator->IsTriggerSet("PrepareJump"));  // used up
  // Without a trigger the state stays, however many frames pass.
  Frames(3);
  EXPECT_EQ(animator->currentStateName(), "PrepareJump");
  animator->SetTrigger("Jump");
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "Jump");
  animator->SetTrigger("Land");
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "Land");
  Frames(3);  // 0.375 s of a 0.5 s landing
  EXPECT_EQ(animator->currentStateName(), "Land");
  // 0.375 + 0.125 = 0.5 s, exactly the clip's length, so the exit is taken on this frame and needs
  // no trigger.
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

// Both triggers are set before the first tick. The first frame uses only the one that leads out of
// Idle, and the other stays set and is used on the second.
TEST_F(CharacterAnimator, OneTransitionPerFrame) {
  animator->SetTrigger("PrepareJump");
  animator->SetTrigger("Jump");
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "PrepareJump");
  EXPECT_TRUE(animator->IsTriggerSet("Jump"));
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "Jump");
}

TEST_F(CharacterAnimator, ATriggerNoTransitionUsesWaitsUntilOneDoesOrItIsReset) {
  animator->SetTrigger("Land");  // in Idle: nothing leads out on "Land"
  Frames(2);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_TRUE(animator->IsTriggerSet("Land"));
  animator->ResetTrigger("Land");
  animator->SetTrigger("PrepareJump");
  Frames(1);
  animator->SetTrigger("Jump");
  // The first frame reaches Jump; the second would go on to Land if that trigger were still set.
  Frames(2);
  EXPECT_EQ(animator->currentStateName(), "Jump");  // the reset trigger does not land it
}

TEST_F(CharacterAnimator, DeathFromAnyStateAndBack) {
  animator->SetTrigger("PrepareJump");
  Frames(1);
  animator->SetBool("IsAlive", false);
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "Dead");
  Frames(5);  // stays dead and keeps playing its state: no re-entry every frame
  EXPECT_EQ(animator->currentStateName(), "Dead");
  // Time in a state starts at 0 on the frame that enters it, so five further frames give 5 × 0.125
  // = 0.625 s. Entering Dead again on each frame would keep it at 0. The time runs although this
  // state has no clip.
  EXPECT_FLOAT_EQ(animator->stateTime(), 0.625f);
  animator->SetBool("IsAlive", true);
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(CharacterAnimator, StatesPoseTheTreeFromTheirClips) {
  // Idle: a sprite track on the root, looping once a second.
  Frames(1);
  EXPECT_EQ(Shown(), &standing);
  // Four frames make exactly 0.5 s, and a key takes effect at its own time, not just after it.
  Frames(3);  // 0.5 s
  EXPECT_EQ(Shown(), &blinking);
  Frames(4);  // 1.0 s: wrapped round
  EXPECT_EQ(Shown(), &standing);

  // The charge squashes the body linearly and holds at the end.
  animator->SetTrigger("PrepareJump");
  Frames(1);
  EXPECT_FLOAT_EQ(body->transform().localScale().y, 1.0f);  // entered at its first key
  // Five frames of 0.05 s make 0.25 s, so the scale is 1 - 0.4 × 0.25 = 0.9. Since 0.05 is not
  // exact in binary, the check allows a tolerance.
  Frames(5, 0.05f);
  EXPECT_NEAR(body->transform().localScale().y, 0.9f, 1e-4f);
  // Adds 3.75 s, far beyond the curve's last key at 1 s, where the value stays at 0.6.
  Frames(30);
  EXPECT_NEAR(body->transform().localScale().y, 0.6f, 1e-4f);
  EXPECT_FLOAT_EQ(body->transform().localScale().x, 1.0f);  // only keyed values are written
}

TEST_F(CharacterAnimator, BecomingActiveStartsOver) {
  animator->SetTrigger("PrepareJump");
  animator->SetBool("IsAlive", false);
  Frames(1);
  animator->SetTrigger("Jump");
  // No frame runs between switching off and on and the checks, so the reset belongs to the
  // activation itself: first state, default parameter values and no pending triggers.
  animator->gameObject().SetActive(false);
  animator->gameObject().SetActive(true);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_TRUE(animator->GetBool("IsAlive"));
  EXPECT_FALSE(animator->IsTriggerSet("Jump"));
}

TEST_F(CharacterAnimator, UnknownNamesAreReported) {
  // Has to exist before the calls below, because it is what their messages are looked up in.
  engine::LogCapture log;
  animator->SetTrigger("Fly");
  animator->SetBool("Jump", true);  // a trigger, not a boolean
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no trigger Fly"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no boolean Jump"));
  AnimatorController broken;
  broken.AddState("A", nullptr);
  // The missing target is reported while the controller is being built, with no animator using it,
  // and the returned transition can still be given a condition.
  broken.AddTransition("A", "B").WhenTrigger("Go");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no state B"));
}

TEST(AnimationCurve, InterpolatesBetweenKeysAndHoldsOutside) {
  // The keys are deliberately out of time order: evaluation must go by time, not by position in
  // the list. Between 0 and 1 the value rises by 10 per unit, so 0.25 gives 2.5; between 1 and 2
  // it falls back, so 1.5 gives 5.
  AnimationCurve curve({{1.0f, 10.0f}, {0.0f, 0.0f}, {2.0f, 0.0f}});
  struct Case {
    float time;
    float value;
  };
  for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{0.25f, 2.5f}, Case{1, 10}, Case{1.5f, 5},
                       Case{2, 0}, Case{9, 0}}) {
    EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.value) << "at " << c.time;
  }
  // A curve without keys evaluates to 0.
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
  EXPECT_FLOAT_EQ(curve.duration(), 2.0f);
}

}  // namespace
