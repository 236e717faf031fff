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

Drawable::Drawable() : sequence_(NextSequence()++) {
  registryIndex_ = Registry().size();
  Registry().push_back(this);
}

Drawable::~Drawable() {
  // Swap-remove: the registry's order does not matter, the sort decides.
  auto& all = Registry();
  Drawable* last = all.back();
  all[registryIndex_] = last;
  last->registryIndex_ = registryIndex_;
  all.pop_back();
}

const std::vector<Drawable*>& Drawable::All() {
  return Registry();
}

bool Drawable::isVisible() const {
  return isActiveAndEnabled() && visibleFrame_ == engine().time().frameCount();
}

}  // namespace engine
