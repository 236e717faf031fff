#pragma once

#include <functional>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiHit.h"

namespace engine {

class Input;
class ScrollView;
class Selectable;

// Hands the frame's touches to the widgets by the UI's hit snapshot, following each finger
// from its press: the press goes to the widget under it; lifting over that same widget clicks
// it, a cancel (or a finger the input no longer reports) only lets go; a vertical drag past
// ScrollView::DRAG_THRESHOLD takes the finger from the widget and scrolls the view above it.
class UiPointerRouter {
 public:
  // Heard at every press before the widget is, with the widget it reaches (null for none).
  using PressHook = std::function<void(Selectable* pressed)>;

  // This frame's touches of input, against snapshot.
  void Route(const Input& input, const std::vector<UiHit>& snapshot, const PressHook& onPress);

 private:
  struct Press {
    int fingerId;
    UiRef<Selectable> selectable;
    UiRef<ScrollView> scroll;
    Vector2 start;
    Vector2 last;
    float scale;
    bool dragging;
  };

  void HandleTouch(int fingerId, Vector2 position, int phase, const std::vector<UiHit>& snapshot,
                   const PressHook& onPress);
  static void ReleasePress(Press& press, Vector2 position, bool click,
                           const std::vector<UiHit>& snapshot);

  std::vector<Press> presses_;
};

}  // namespace engine
