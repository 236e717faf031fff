#pragma once

namespace engine {

class Engine;

// A platform service that takes part in the frame: input, physics, UI, network, rendering.
// The frame runs, in order: BeginFrame (input) → per physics step: components' FixedUpdate then
// PhysicsStep → components' Update → AfterUpdate (UI events) → timed routines → components'
// LateUpdate → EndFrame (HTTP completions, ad reports) → Render.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame(Engine& /*engine*/) {}
  virtual void PhysicsStep(Engine& /*engine*/, float /*step*/) {}
  virtual void AfterUpdate(Engine& /*engine*/) {}
  virtual void EndFrame(Engine& /*engine*/) {}
  virtual void Render(Engine& /*engine*/) {}
};

}  // namespace engine
