/*
 * Keeps one list of the active drawables of all engines; each drawable remembers its slot there,
 * so joining and leaving take constant time.
 */
#include "engine/render/Drawable.h"

#include "engine/app/Engine.h"

namespace engine {
namespace {

std::vector<Drawable*>& Registry() {
  static std::vector<Drawable*> all;
  return all;
}

std::uint64_t& NextSequence() {
  static std::uint64_t next = 0;
  return next;
}

}  // namespace

Drawable::Drawable() : sequence_(NextSequence()++) {}

Drawable::~Drawable() {
  // Unlists a drawable destroyed while active, so no dangling pointer stays behind.
  Drawable::ActiveChanged(false);
}

void Drawable::ActiveChanged(bool active) {
  auto& listed = Registry();
  if (active && registryIndex_ == NOT_LISTED) {
    registryIndex_ = listed.size();
    listed.push_back(this);
  } else if (!active && registryIndex_ != NOT_LISTED) {
    // Swap-remove: the list's order does not matter, the sort decides.
    Drawable* last = listed.back();
    listed[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    listed.pop_back();
    // Must come last: when this is the final entry, last is this, and its index was just
    // rewritten.
    registryIndex_ = NOT_LISTED;
  }
}

const std::vector<Drawable*>& Drawable::Active() {
  return Registry();
}

bool Drawable::isVisible() const {
  return isActiveAndEnabled() && visibleFrame_ == engine().time().frameCount();
}

}  // namespace engine
