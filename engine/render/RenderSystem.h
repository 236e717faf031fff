#pragma once

#include <cstdint>
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/math/Color.h"

namespace engine {

class Camera;
class Drawable;

// Draws the world: in its Render hook it clears the backend's Renderer (engine.Find<Renderer>())
// to the main camera's background colour, then draws every active Drawable of the engine that
// the main camera can see, in draw order (see Drawable). Without a renderer it draws nothing;
// without a camera it only clears.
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
  void Render(Engine& engine) override;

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
  Stats stats_;
  Color clearColor_ = Color::Black();
};

}  // namespace engine
