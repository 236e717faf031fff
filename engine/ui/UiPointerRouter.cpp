/*
 * Turns a frame's touches into PointerDown, PointerUp and Click on widgets and BeginDrag, Drag and
 * EndDrag on scroll views. Route feeds each touch to HandleTouch, which keeps one entry in
 * presses_ per finger held on the UI, then drops the entries whose finger was not reported. An
 * entry starts as a press and may turn into a drag, never back; every way out goes through
 * ReleasePress. Hit tests use the snapshot passed in, so what a widget does about one touch does
 * not move the targets of the next.
 */
#include "engine/ui/UiPointerRouter.h"

#include <cmath>
#include <cstddef>
#include <optional>

#include "engine/input/Input.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiPointerEvent.h"

namespace engine {

void UiPointerRouter::Route(const Input& input, const std::vector<UiHit>& snapshot,
                            const PressHook& onPress) {
  for (int i = 0; i < input.touchCount(); ++i) {
    const Touch touch = input.GetTouch(i);
    HandleTouch(touch.fingerId, touch.position, static_cast<int>(touch.phase), snapshot, onPress);
  }
  // A finger the input no longer reports (the system took every touch away) lets go.
  for (std::size_t k = 0; k < presses_.size();) {
    bool present = false;
    for (int i = 0; i < input.touchCount() && !present; ++i) {
      present = input.GetTouch(i).fingerId == presses_[k].fingerId;
    }
    if (present) {
      ++k;
      continue;
    }
    // Copied out because erase destroys the entry. k stays put: the next entry has moved into its
    // slot.
    Press gone = presses_[k];
    presses_.erase(presses_.begin() + static_cast<std::ptrdiff_t>(k));
    ReleasePress(gone, gone.last, false, snapshot);
  }
}

void UiPointerRouter::HandleTouch(int fingerId, Vector2 position, int phaseValue,
                                  const std::vector<UiHit>& snapshot, const PressHook& onPress) {
  const auto phase = static_cast<TouchPhase>(phaseValue);
  auto find = [&]() -> Press* {
    for (Press& p : presses_) {
      if (p.fingerId == fingerId) {
        return &p;
      }
    }
    return nullptr;
  };
  auto take = [&]() {
    for (std::size_t k = 0; k < presses_.size(); ++k) {
      if (presses_[k].fingerId == fingerId) {
        Press p = presses_[k];
        presses_.erase(presses_.begin() + static_cast<std::ptrdiff_t>(k));
        return std::optional<Press>(p);
      }
    }
    return std::optional<Press>();
  };
  switch (phase) {
    case TouchPhase::Began: {
      // A finger that begins again while still held gives up its old press without a click, which
      // keeps one entry per finger.
      if (auto stale = take()) {
        ReleasePress(*stale, position, false, snapshot);
      }
      const UiHit* hit = UiHit::Top(snapshot, position);
      if (onPress) {
        onPress(hit != nullptr ? hit->selectable.get() : nullptr);
      }
      // A press on empty space leaves no entry, so the finger's later moves and its lift do
      // nothing, even over a widget.
      if (hit == nullptr) {
        return;
      }
      // Recorded even when the hit has no widget, so a bare part of a scroll view can still be
      // dragged. The scale of the press serves for the finger's later positions too.
      Press press{fingerId, hit->selectable, hit->scroll, position, position, hit->scale, false};
      presses_.push_back(press);
      if (Selectable* s = press.selectable.get()) {
        s->PointerDown({fingerId, position, position / press.scale});
      }
      return;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary: {
      Press* p = find();
      if (p == nullptr) {
        return;
      }
      ScrollView* scroll = p->scroll.get();
      // Only vertical travel from the press counts, in canvas units: 30 pixels at scale 2 are 15
      // units.
      if (!p->dragging && scroll != nullptr &&
          std::abs(position.y - p->start.y) / p->scale > ScrollView::DRAG_THRESHOLD) {
        p->dragging = true;
        if (Selectable* s = p->selectable.get()) {
          s->PointerUp({fingerId, position, position / p->scale});
        }
        p->selectable = nullptr;
        p->last = p->start;  // the content follows the finger from where it pressed
        scroll->BeginDrag();
      }
      if (p->dragging && scroll != nullptr) {
        // On the frame the drag begins this is the whole way from the press; afterwards, only the
        // step since the last report.
        scroll->Drag((position.y - p->last.y) / p->scale);
      }
      p->last = position;
      return;
    }
    case TouchPhase::Ended:
      if (auto p = take()) {
        ReleasePress(*p, position, true, snapshot);
      }
      return;
    case TouchPhase::Canceled:
      if (auto p = take()) {
        ReleasePress(*p, position, false, snapshot);
      }
      return;
  }
}

void UiPointerRouter::ReleasePress(Press& press, Vector2 position, bool click,
                                   const std::vector<UiHit>& snapshot) {
  // The widget had its PointerUp when the drag began, so only the scroll view is told.
  if (press.dragging) {
    if (ScrollView* scroll = press.scroll.get()) {
      scroll->EndDrag();
    }
    return;
  }
  Selectable* s = press.selectable.get();
  if (s == nullptr) {
    return;
  }
  const UiPointerEvent event{press.fingerId, position, position / press.scale};
  s->PointerUp(event);
  if (!click) {
    return;
  }
  // The release must land on the widget that was pressed, as the UI stood at the frame's start.
  const UiHit* hit = UiHit::Top(snapshot, position);
  if (hit != nullptr && hit->selectable.get() == s) {
    s->Click(event);
  }
}

}  // namespace engine
