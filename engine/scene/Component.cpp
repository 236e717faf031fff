/*
 * Passes a component's requests on to its scene, and so needs a component that has already joined
 * an object.
 */
#include "engine/scene/Component.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"

namespace engine {

const Time& Component::time() const {
  return engine().time();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) {
    return;
  }
  // Set before the scene is told, so that code run in response reads the new value.
  enabled_ = enabled;
  scene().SyncComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // Only the object's state counts: a disabled component on an active object can still start
  // routines.
  if (!gameObject_->activeInHierarchy()) {
    Log::Warning("Routine not started: object is inactive: " + gameObject_->name());
    return {};
  }
  return scene().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  scene().routines().Stop(handle);
}

void Component::StopAllRoutines() {
  scene().routines().StopAll(this);
}

}  // namespace engine
