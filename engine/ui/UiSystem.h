#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/math/Vector2.h"
#include "engine/render/ScreenRect.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiHit.h"
#include "engine/ui/UiPointerRouter.h"

namespace engine {

class Canvas;
class Engine;
class InputField;
class ScrollView;
class Selectable;
class UiGraphic;

// The UI's part of the frame, for every canvas of the engine:
//   BeginFrame   lays the canvases out and takes the hit snapshot: the rectangles that take
//                touches, as the UI stands before anything of this frame runs;
//   AfterUpdate  hands this frame's touches (engine Input) to the widgets (UiPointerRouter):
//                presses, clicks, scroll drags, focus; then the typed text to the focused
//                input field;
//   Render       lays out and draws every canvas over the world (its place in the frame comes
//                after the RenderSystem's), elements in sibling order, depth first.
// Inactive objects and disabled components neither draw nor take touches.
//
// The hit test (IsPointerOverUI) answers from the snapshot, so a click that opens or closes a
// menu this frame does not change what this frame's other touches hit: the press that opened a
// menu is never read again against the new menu. Touch dispatch uses the same snapshot.
//
// It adds itself to the engine and registers as its
// UiSystem service (engine.Find<UiSystem>()) for its lifetime.
class UiSystem : public EngineSystem {
 public:
  struct Stats {
    int canvases = 0;
    int drawn = 0;        // elements drawn in the last Render
    int textRenders = 0;  // label textures rendered in the last Render
    int hitTargets = 0;   // rectangles in the current snapshot
  };
  // A widget as the automation console lists it.
  struct WidgetInfo {
    std::string name;
    std::string kind;  // "Button", "Toggle", "InputField", "Dropdown", "Selectable"
    ScreenRect rect;   // its visible part, screen pixels, origin bottom-left
    bool interactable = false;
    bool reachable = false;  // a press at the rectangle's centre would reach it
    Selectable* widget = nullptr;
  };
  struct TextInfo {
    std::string name;
    std::string text;
    ScreenRect rect;
  };

  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  SystemOrder order() const override { return SystemOrder::Ui; }
  void BeginFrame(Engine& engine) override;
  void AfterUpdate(Engine& engine) override;
  void Render(Engine& engine) override;

  // Whether touch touchIndex of this frame's list (engine Input, not the finger id) lies over
  // an element that takes touches; false for an index outside the list.
  bool IsPointerOverUI(int touchIndex) const;
  bool IsPointerOverUI(Vector2 screenPosition) const;
  // The widget a press at that point would reach, by this frame's snapshot; null for none.
  Selectable* WidgetAt(Vector2 screenPosition) const;

  // The visible, interactable widget of that object name (the topmost, and one a press would
  // reach, when several share it), laid out for the screen as it is now.
  std::optional<WidgetInfo> FindWidget(std::string_view name);
  // Every visible widget, in draw order.
  std::vector<WidgetInfo> ListWidgets();
  // Every visible label with text, in draw order.
  std::vector<TextInfo> ListTexts();

  InputField* focusedField() const;
  void Focus(InputField& field);
  void ClearFocus();

  // Lays every canvas out now and retakes the hit snapshot (tools, tests).
  void UpdateLayout();
  const Stats& lastFrame() const { return stats_; }

 private:
  const std::vector<Canvas*>& RootCanvases();
  void TakeSnapshot(std::vector<UiHit>& out);

  Engine& engine_;
  std::vector<Canvas*> roots_;
  std::vector<UiHit> snapshot_;
  UiPointerRouter pointer_;
  UiRef<InputField> focused_;
  bool textInputStarted_ = false;
  Stats stats_;
};

}  // namespace engine
