#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/ViewTransform.h"
#include "engine/scene/Component.h"

namespace engine {

class Renderer;

// A component the RenderSystem draws: sprite renderers, particle systems. Drawables are sorted
// by sorting layer, then sorting order (lower first, so higher ones appear on top), then by z
// (farther first: larger z), then by creation order; what lies outside the camera's view is
// skipped.
class Drawable : public Component {
 public:
  Drawable();
  ~Drawable() override;

  int sortingLayer() const { return sortingLayer_; }
  void SetSortingLayer(int layer) { sortingLayer_ = layer; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // The world area this drawable covers now.
  virtual Bounds bounds() const = 0;
  // Draws into the target through the camera's view.
  virtual void Draw(Renderer& renderer, const ViewTransform& view) = 0;

  // Drawn in the last frame the RenderSystem rendered (false when culled or not drawn).
  bool isVisible() const;

  // Creation order, the last tie-breaker of the draw order.
  std::uint64_t sequence() const { return sequence_; }

  // Every drawable that is active and enabled (of every engine), in no particular order: pooled
  // and switched-off objects cost the renderer nothing.
  static const std::vector<Drawable*>& Active();

 protected:
  void ActiveChanged(bool active) override;

 private:
  friend class RenderSystem;
  int sortingLayer_ = 0;
  int sortingOrder_ = 0;
  std::uint64_t sequence_;
  int visibleFrame_ = -1;
  // The place in the active list; NOT_LISTED while inactive.
  static constexpr std::size_t NOT_LISTED = static_cast<std::size_t>(-1);
  std::size_t registryIndex_ = NOT_LISTED;
};

}  // namespace engine
