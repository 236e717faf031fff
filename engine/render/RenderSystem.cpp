/*
 * Each frame the engine's drawables are filtered against the camera's view, sorted by their draw
 * keys and drawn in that order. Stepped transforms are moved to their blended poses before
 * anything reads a position, and moved back once the last drawable is done. The entry list and the
 * statistics are members that each collection refills.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"

namespace engine {

void RenderSystem::Collect(const Engine& engine, const Camera& camera) {
  entries_.clear();
  stats_ = {};
  const Bounds view = camera.viewBounds();
  for (Drawable* d : Drawable::Active()) {
    if (&d->engine() != &engine) {
      continue;
    }
    if (!view.Intersects(d->bounds())) {
      ++stats_.culled;
      continue;
    }
    entries_.push_back(
        {d, d->sortingLayer(), d->sortingOrder(), d->transform().position().z, d->sequence()});
  }
  // std::sort, not stable_sort: no allocation per frame; creation order breaks every tie.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    if (a.sortingLayer != b.sortingLayer) {
      return a.sortingLayer < b.sortingLayer;
    }
    if (a.sortingOrder != b.sortingOrder) {
      return a.sortingOrder < b.sortingOrder;
    }
    // The larger z is drawn first, so within one layer and order a piece at z 1 covers one at z 5.
    if (a.z != b.z) {
      return a.z > b.z;
    }
    return a.sequence < b.sequence;
  });
}

// Goes through Collect, so entries_ and stats_ are refilled here as well.
void RenderSystem::CollectVisible(const Engine& engine, const Camera& camera,
                                  std::vector<Drawable*>& out) {
  Collect(engine, camera);
  out.clear();
  for (const Entry& e : entries_) {
    out.push_back(e.drawable);
  }
}

void RenderSystem::PhysicsStep(Engine& /*engine*/, float /*step*/) {
  stepPoses_.EndStep();
}

Vector3 RenderSystem::DrawnPosition(const Engine& engine, const Transform& transform) {
  return stepPoses_.DrawnPosition(transform, engine.stepFraction());
}

void RenderSystem::Render(Engine& engine) {
  Renderer* renderer = engine.Find<Renderer>();
  if (renderer == nullptr) {
    // Snaps are noted even though nothing is drawn, or a later frame could blend across a jump
    // made now.
    stepPoses_.NoteSnaps();
    return;
  }
  Camera* camera = Camera::main(engine);
  if (camera == nullptr) {
    stepPoses_.NoteSnaps();
    stats_ = {};
    renderer->Clear(clearColor_);
    return;
  }
  // Must come before the camera and the bounds are read, so that culling, view and drawing agree
  // on the blended poses.
  stepPoses_.Apply(engine.stepFraction());
  renderer->Clear(camera->backgroundColor());
  Collect(engine, *camera);
  const ViewTransform view = camera->ViewFor(renderer->outputSize());
  const int frame = engine.time().frameCount();
  for (const Entry& e : entries_) {
    e.drawable->Draw(*renderer, view);
    e.drawable->visibleFrame_ = frame;
  }
  stats_.drawn = static_cast<int>(entries_.size());
  stepPoses_.Restore();
}

}  // namespace engine
