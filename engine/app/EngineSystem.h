#pragma once

namespace engine {

class Engine;

// A system's place in every phase of the frame, first to last. The engine keeps its systems in
// this order whatever order they were made or added in; systems of the same place keep the order
// they were added in.
enum class SystemOrder {
  Input,    // the frame's touches and keys, before anything reads them
  Physics,  // the fixed steps
  Audio,    // ends the sources that played out
  World,    // the render system: clears and draws the world
  Ui,       // lays the menus out, hands them the touches, draws them over the world
  Network,  // moves the HTTP transfers on and runs the completions of finished ones
  Ads,      // delivers the video reports
  Console,  // the automation console acts on the finished frame
  Bot,      // the bot acts last, on what the console asked of it
};

// A platform service that takes part in the frame: input, physics, UI, network, rendering.
// The frame runs, in order: BeginFrame (input) → per physics step: components' FixedUpdate then
// PhysicsStep → components' Update → AfterUpdate (UI events) → timed routines → components'
// LateUpdate → EndFrame (HTTP completions, ad reports) → Render. Within each phase the systems
// run in their SystemOrder.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual SystemOrder order() const = 0;
  virtual void BeginFrame(Engine& /*engine*/) {}
  virtual void PhysicsStep(Engine& /*engine*/, float /*step*/) {}
  virtual void AfterUpdate(Engine& /*engine*/) {}
  virtual void EndFrame(Engine& /*engine*/) {}
  virtual void Render(Engine& /*engine*/) {}
};

}  // namespace engine
