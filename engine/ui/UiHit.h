#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

class ScrollView;
class Selectable;

// One rectangle of the UI's hit snapshot: a behaviour that takes touches, where it showed
// (screen pixels, origin bottom-left, cut by the scroll views above it), its canvas's scale and
// the nearest widget and scroll view above it.
struct UiHit {
  float x0, y0, x1, y1;
  float scale;
  UiRef<UiBehaviour> target;
  UiRef<Selectable> selectable;
  UiRef<ScrollView> scroll;

  // The topmost (last drawn) rectangle under p whose behaviour still lives; null for none.
  static const UiHit* Top(const std::vector<UiHit>& hits, Vector2 p) {
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
      if (p.x >= it->x0 && p.x < it->x1 && p.y >= it->y0 && p.y < it->y1 && it->target) {
        return &*it;
      }
    }
    return nullptr;
  }
};

}  // namespace engine
