#pragma once

#include <cstdint>
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/StepPoses.h"

namespace engine {

class Camera;
class Drawable;
class Transform;

// Draws the world: in its Render hook it clears the backend's Renderer (engine.Find<Renderer>())
// to the main camera's background colour, then draws every active Drawable of the engine that
// the main camera can see, in draw order (see Drawable). Without a renderer it draws nothing;
// without a camera it only clears.
//
// What the physics steps move is drawn between its last two step poses (StepPoses), by the time
// the engine has left over towards the next step: the physics tracks its moving bodies, a camera
// rig tracks the camera.
//
// Later layers: the world's place comes before the UI's in the frame's order (SystemOrder), so the
// UI draws on top of the world through the same Renderer.
class RenderSystem : public EngineSystem {
 public:
  struct Stats {
    int drawn = 0;   // drawables drawn in the last frame
    int culled = 0;  // active drawables outside the camera's view
  };

  SystemOrder order() const override { return SystemOrder::World; }
  // Runs after the physics' part of each step: closes the step's poses.
  void PhysicsStep(Engine& engine, float step) override;
  void Render(Engine& engine) override;

  StepPoses& stepPoses() { return stepPoses_; }
  // Where the transform is drawn this frame (its stepped world position when it is not blended).
  Vector3 DrawnPosition(const Engine& engine, const Transform& transform);

  // The engine's active drawables the camera can see, in draw order. The vector is reused.
  void CollectVisible(const Engine& engine, const Camera& camera, std::vector<Drawable*>& out);

  const Stats& lastFrame() const { return stats_; }
  // The colour the screen is cleared to when the scene has no camera.
  void SetClearColor(Color color) { clearColor_ = color; }

 private:
  // The draw order's keys sit beside the drawable, so sorting reads one contiguous list.
  struct Entry {
    Drawable* drawable;
    int sortingLayer;
    int sortingOrder;
    float z;
    std::uint64_t sequence;
  };
  void Collect(const Engine& engine, const Camera& camera);

  std::vector<Entry> entries_;
  StepPoses stepPoses_;
  Stats stats_;
  Color clearColor_ = Color::Black();
};

}  // namespace engine
