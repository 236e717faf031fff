/*
 * Gives each new object the next id from a process-wide counter, starting at 1.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {

int NextInstanceId() {
  static int next = 0;
  return ++next;
}

}  // namespace

Object::Object(std::string name) : instanceId_(NextInstanceId()), name_(std::move(name)) {}

}  // namespace engine
