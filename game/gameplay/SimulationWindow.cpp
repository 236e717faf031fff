#include "game/gameplay/SimulationWindow.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/gameplay/Building.h"
#include "game/gameplay/BuildingSpawner.h"

namespace game {

void SimulationWindow::FixedUpdate() {
  // With nothing to follow, the window and the moving buildings stay as last set.
  if (followTransform == nullptr) {
    return;
  }
  const float x = followTransform->position().x;
  float viewMin = x;
  float viewMax = x;
  if (const engine::Camera* camera = engine::Camera::main(engine())) {
    const engine::Bounds view = camera->viewBounds();
    viewMin = view.min.x;
    viewMax = view.max.x;
  }
  if (engine::PhysicsWorld* physics = engine().Find<engine::PhysicsWorld>()) {
    // With a view from -5 to 5, x = 0, a reach of 20 and a margin of 3, the window is -8 to 23.
    // Taking x into both ends keeps the character inside even when the camera has left it behind.
    physics->SetSimulationWindow(std::min(viewMin, x) - margin,
                                 std::max(viewMax, x + reachDistance) + margin);
  }
  if (buildingSpawner != nullptr) {
    UpdateMovers(viewMin - margin, viewMax + margin);
  }
}

void SimulationWindow::UpdateMovers(float minX, float maxX) {
  const auto& row = buildingSpawner->Buildings();
  const int count = static_cast<int>(row.size());
  if (seenLayout != buildingSpawner->LayoutCount()) {
    // A new row: every building starts still, then the stretch is found from the start.
    seenLayout = buildingSpawner->LayoutCount();
    for (int i = 0; i < count; ++i) {
      SetMoving(i, false);
    }
    first = 0;
    last = 0;
    rowSteps = 0;
  }
  // This step counts for every mover, whether it runs it now or catches up on it later.
  ++rowSteps;
  // The row runs left to right, so the stretch is one run of buildings [newFirst, newLast); it
  // is found by walking from the last one, a few buildings per step.
  auto xOf = [&](int i) { return row[static_cast<std::size_t>(i)]->transform().position().x; };
  int newFirst = std::min(first, count);
  while (newFirst < count && xOf(newFirst) < minX) {
    ++newFirst;
  }
  while (newFirst > 0 && xOf(newFirst - 1) >= minX) {
    --newFirst;
  }
  int newLast = std::clamp(last, newFirst, count);
  while (newLast < count && xOf(newLast) <= maxX) {
    ++newLast;
  }
  while (newLast > newFirst && xOf(newLast - 1) > maxX) {
    --newLast;
  }
  for (int i = first; i < last && i < count; ++i) {
    if (i < newFirst || i >= newLast) {
      SetMoving(i, false);
    }
  }
  for (int i = newFirst; i < newLast; ++i) {
    if (i < first || i >= last) {
      SetMoving(i, true);
    }
  }
  first = newFirst;
  last = newLast;
}

void SimulationWindow::OnDisable() {
  if (engine::PhysicsWorld* physics = engine().Find<engine::PhysicsWorld>()) {
    physics->ClearSimulationWindow();
  }
}

void SimulationWindow::SetMoving(int index, bool moving) const {
  Building& building = *buildingSpawner->Buildings()[static_cast<std::size_t>(index)];
  if (moving) {
    // Switched on now, it runs its own steps from the next one on.
    building.CatchUp(rowSteps);
  }
  building.SetEnabled(moving);
}

}  // namespace game
