#pragma once

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Runs one of c's hooks so that no error leaves it: an exception becomes an error line naming the
// hook and the object ("Start of Player failed: ...").
template <class Fn>
void Guarded(const Component& c, const char* hook, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string(hook) + " of " + c.gameObject().name() + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(hook) + " of " + c.gameObject().name() + " failed");
  }
}

}  // namespace engine
