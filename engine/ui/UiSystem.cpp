/*
 * Lays out, hit-tests and draws the UI with one tree walk and several visitors. WalkCanvas starts
 * WalkNode at each root canvas; the walk does the layout and tracks clip, widget and scroll view,
 * while the visitor collects touch rectangles, draws, or lists widgets or texts. BeginFrame fills
 * snapshot_, AfterUpdate routes touches against it and then passes typed text to the focused
 * field, and Render walks again, so it shows changes made in between. Focus and ClearFocus keep
 * focused_ and the engine's text input in step.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/UiText.h"

namespace engine {
namespace {

// What the walk down a canvas carries: the clip in force (canvas units) and the nearest
// widget and scroll view above the element.
struct WalkState {
  // Starts as the whole canvas and can only shrink on the way down. The state is passed by value,
  // so what one child sets does not reach its siblings.
  UiRect clip;
  Selectable* selectable = nullptr;
  ScrollView* scroll = nullptr;
};

// Stands in for the list of an object without a RectTransform; static, so a pointer to it stays
// valid throughout the walk.
const std::vector<UiBehaviour*>& NoBehaviours() {
  static const std::vector<UiBehaviour*> none;
  return none;
}

// Depth first in sibling order: lays each element out (parents first), then visits it, its
// children, and it again after them. Inactive objects end the walk of their subtree.
template <class Visitor>
void WalkNode(Transform& t, const UiRect& parentRect, float scale, WalkState state, Visitor& v,
              const UiRect* root) {
  GameObject& o = t.gameObject();
  if (!o.activeSelf()) {
    return;
  }
  // An object without a RectTransform takes no space of its own: its children are laid out in the
  // rectangle it was given.
  UiRect rect = root != nullptr ? *root : parentRect;
  const std::vector<UiBehaviour*>* behaviours = &NoBehaviours();
  if (RectTransform* rt = o.GetComponent<RectTransform>()) {
    behaviours = &rt->behaviours();
    // A layout step may resize its own element (a grid fitting its rows): one more pass.
    for (int pass = 0; pass < 2; ++pass) {
      if (root != nullptr) {
        rt->LayoutAsRoot(*root, scale);
      } else {
        rt->Layout(parentRect, scale);
      }
      for (UiBehaviour* b : *behaviours) {
        if (b->enabled()) {
          b->OnLayout(rt->rect());
        }
      }
      if (!rt->dirty()) {
        break;
      }
    }
    // Still dirty after the second pass: the rectangle is computed once more, without another
    // OnLayout, so the children get an up-to-date one.
    if (rt->dirty()) {
      if (root != nullptr) {
        rt->LayoutAsRoot(*root, scale);
      } else {
        rt->Layout(parentRect, scale);
      }
    }
    rect = rt->rect();
  }
  bool clips = false;
  for (UiBehaviour* b : *behaviours) {
    if (!b->enabled()) {
      continue;
    }
    // Set before Enter, so an element that is itself a widget is reported as its own; a label
    // under a button, with no widget of its own, reports the button.
    if (Selectable* s = b->AsSelectable()) {
      state.selectable = s;
    }
    if (ScrollView* sv = b->AsScrollView()) {
      state.scroll = sv;
      clips = true;
    }
  }
  // Entered before the clip narrows: a scroll view is itself cut only by what lies above it, and
  // its rectangle cuts its children.
  v.Enter(o, rect, *behaviours, state);
  const UiRect outerClip = state.clip;
  if (clips) {
    state.clip = UiRect::Intersect(state.clip, rect);
    v.Clip(state.clip);
  }
  const std::vector<Transform*>& children = t.children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    WalkNode(*children[i], rect, scale, state, v, nullptr);
  }
  if (clips) {
    // Put back before Leave, so what is drawn after the children has the same clip as what was
    // drawn before them.
    state.clip = outerClip;
    v.Clip(outerClip);
  }
  v.Leave(o, rect, *behaviours, state);
}

// The canvas rectangle is the screen divided by the scale: 1920 x 1080 pixels at scale 1.5 make
// 1280 x 720 units. Only the top node gets the root pointer, and so LayoutAsRoot; those below it
// are laid out within their parent.
template <class Visitor>
void WalkCanvas(Canvas& canvas, ScreenSize screen, Visitor& v) {
  const float scale = canvas.ScaleFor(screen);
  const UiRect rect{0.0f, 0.0f, static_cast<float>(screen.width) / scale,
                    static_cast<float>(screen.height) / scale};
  v.Begin(scale, rect);
  WalkNode(canvas.transform(), rect, scale, WalkState{rect}, v, &rect);
  v.End();
}

// Collects the touch rectangles in draw order, cut to the clip, so content scrolled out of its
// view takes no touches. Units become pixels here: a right edge at 200 units with scale 2 is
// stored as 400.
struct HitVisitor {
  std::vector<UiHit>& hits;
  float scale = 1.0f;

  void Begin(float s, const UiRect& /*canvas*/) { scale = s; }
  void End() {}
  void Clip(const UiRect& /*clip*/) {}
  void Leave(GameObject&, const UiRect&, const std::vector<UiBehaviour*>&, const WalkState&) {}
  void Enter(GameObject& /*o*/, const UiRect& rect, const std::vector<UiBehaviour*>& behaviours,
             const WalkState& state) {
    for (UiBehaviour* b : behaviours) {
      if (!b->enabled() || !b->IsHitTarget()) {
        continue;
      }
      const UiRect r = UiRect::Intersect(rect, state.clip);
      if (r.empty()) {
        continue;
      }
      hits.push_back(UiHit{r.x * scale, r.y * scale, r.xMax() * scale, r.yMax() * scale, scale, b,
                           state.selectable, state.scroll});
    }
  }
};

// Draws elements on the way down and lets them draw again on the way back. One visitor serves all
// canvases of a Render, so drawn adds up over them.
struct DrawVisitor {
  UiDrawContext& context;
  int drawn = 0;
  UiRect canvas;

  void Begin(float scale, const UiRect& rect) {
    context.scale = scale;
    context.clip = rect;
    canvas = rect;
  }
  void End() { context.renderer.SetClipRect(nullptr); }
  void Clip(const UiRect& clip) {
    context.clip = clip;
    // A clip as large as the canvas cuts nothing more, so the renderer's clipping is switched off
    // instead.
    if (clip == canvas) {
      context.renderer.SetClipRect(nullptr);
    } else {
      const ScreenRect px = context.ToScreen(clip);
      context.renderer.SetClipRect(&px);
    }
  }
  // An element wholly outside the clip, or with no width or height, is not drawn. The walk still
  // goes on to its children, which may lie elsewhere.
  bool Visible(const UiRect& rect) const { return !UiRect::Intersect(rect, context.clip).empty(); }
  void Enter(GameObject& /*o*/, const UiRect& rect, const std::vector<UiBehaviour*>& behaviours,
             const WalkState& /*state*/) {
    if (behaviours.empty() || !Visible(rect)) {
      return;
    }
    for (UiBehaviour* b : behaviours) {
      if (b->enabled()) {
        b->Draw(context, rect);
        // Counts behaviours: an object with two enabled ones adds 2.
        ++drawn;
      }
    }
  }
  void Leave(GameObject& /*o*/, const UiRect& rect, const std::vector<UiBehaviour*>& behaviours,
             const WalkState& /*state*/) {
    if (behaviours.empty() || !Visible(rect)) {
      return;
    }
    for (UiBehaviour* b : behaviours) {
      if (b->enabled()) {
        b->DrawAfterChildren(context, rect);
      }
    }
  }
};

// A class derived from one of these reports as that one; any other gives "Selectable".
const char* KindOf(Selectable& s) {
  if (dynamic_cast<Button*>(&s) != nullptr) {
    return "Button";
  }
  if (dynamic_cast<Toggle*>(&s) != nullptr) {
    return "Toggle";
  }
  if (dynamic_cast<InputField*>(&s) != nullptr) {
    return "InputField";
  }
  if (dynamic_cast<Dropdown*>(&s) != nullptr) {
    return "Dropdown";
  }
  return "Selectable";
}

ScreenRect Scaled(const UiRect& r, float scale) {
  return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  engine_.AddSystem(*this);
  engine_.Provide<UiSystem>(this);
}

// Focus goes first, while the engine can still be asked for the Input whose text input may be
// running. The service entry is withdrawn only if it is still this object, so another UiSystem
// registered since keeps its place.
UiSystem::~UiSystem() {
  ClearFocus();
  if (engine_.Find<UiSystem>() == this) {
    engine_.Provide<UiSystem>(nullptr);
  }
  engine_.RemoveSystem(*this);
}

// Refills roots_ with this engine's active canvases, so the returned reference shows this list
// only until the next call. A canvas below another is left out because the walk from the outer one
// reaches it, and listing it would visit it twice. The outer one counts even when disabled.
const std::vector<Canvas*>& UiSystem::RootCanvases() {
  roots_.clear();
  for (Canvas* c : Canvas::All()) {
    if (&c->engine() != &engine_ || !c->enabled() || !c->gameObject().activeInHierarchy()) {
      continue;
    }
    bool nested = false;
    for (Transform* p = c->transform().parent(); p != nullptr && !nested; p = p->parent()) {
      nested = p->gameObject().GetComponent<Canvas>() != nullptr;
    }
    if (!nested) {
      roots_.push_back(c);
    }
  }
  // Ascending, so a higher sortingOrder is drawn later and lies on top. The sequence settles ties,
  // since std::sort does not keep equal elements in order: orders 0, 10, 0 with sequences 1, 2, 3
  // come out as sequences 1, 3, 2.
  std::sort(roots_.begin(), roots_.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder() != b->sortingOrder()) {
      return a->sortingOrder() < b->sortingOrder();
    }
    return a->sequence() < b->sequence();
  });
  return roots_;
}

// Walking the canvases also lays them out, so the rectangles match the tree as it is at this
// moment.
void UiSystem::TakeSnapshot(std::vector<UiHit>& out) {
  out.clear();
  HitVisitor visitor{out};
  const ScreenSize screen = engine_.screen();
  for (Canvas* c : RootCanvases()) {
    WalkCanvas(*c, screen, visitor);
  }
}

void UiSystem::BeginFrame(Engine& /*engine*/) {
  TakeSnapshot(snapshot_);
  stats_.hitTargets = static_cast<int>(snapshot_.size());
}

// Replaces snapshot_, so hit tests later in the same frame answer from the new layout.
void UiSystem::UpdateLayout() {
  BeginFrame(engine_);
}

bool UiSystem::IsPointerOverUI(Vector2 screenPosition) const {
  return UiHit::Top(snapshot_, screenPosition) != nullptr;
}

bool UiSystem::IsPointerOverUI(int touchIndex) const {
  const Input* input = engine_.Find<Input>();
  if (input == nullptr || touchIndex < 0 || touchIndex >= input->touchCount()) {
    return false;
  }
  return IsPointerOverUI(input->GetTouch(touchIndex).position);
}

Selectable* UiSystem::WidgetAt(Vector2 screenPosition) const {
  const UiHit* hit = UiHit::Top(snapshot_, screenPosition);
  return hit != nullptr ? hit->selectable.get() : nullptr;
}

void UiSystem::AfterUpdate(Engine& /*engine*/) {
  Input* input = engine_.Find<Input>();
  if (input == nullptr) {
    return;
  }
  // A press anywhere but on the focused field takes the focus from it.
  pointer_.Route(*input, snapshot_, [this](Selectable* pressed) {
    // Runs before the pressed widget hears of the press, so a field that takes the focus in its
    // PointerDown does so after the old one has lost it. A press on empty space arrives as null
    // and clears the focus too.
    if (InputField* f = focused_.get(); f != nullptr && pressed != f) {
      ClearFocus();
    }
  });

  InputField* field = focused_.get();
  if (field == nullptr || !field->IsInteractableNow()) {
    // ClearFocus resets the flag along with the reference, so a null field with the flag still set
    // means the reference emptied by itself; text input then has to be stopped here.
    if (textInputStarted_) {
      ClearFocus();
    }
    return;
  }
  for (const TextInputEvent& e : input->TakeTextInput()) {
    // Read again for each event because applying one may end or move the focus. Once no field is
    // focused, the rest of the batch is not applied.
    field = focused_.get();
    if (field == nullptr) {
      break;
    }
    field->ApplyInput(e);
  }
}

InputField* UiSystem::focusedField() const {
  return focused_.get();
}

// Focusing the field that already has the focus changes nothing, not even its focusTime_. Going
// from one field to another does not stop text input in between.
void UiSystem::Focus(InputField& field) {
  if (focused_.get() == &field) {
    return;
  }
  focused_ = &field;
  field.focusTime_ = engine_.time().time();
  if (Input* input = engine_.Find<Input>()) {
    input->StartTextInput();
    textInputStarted_ = true;
  }
}

// May be called with nothing focused. The flag makes sure that StopTextInput answers only a
// StartTextInput made by Focus.
void UiSystem::ClearFocus() {
  focused_ = nullptr;
  if (textInputStarted_) {
    textInputStarted_ = false;
    if (Input* input = engine_.Find<Input>()) {
      input->StopTextInput();
    }
  }
}

void UiSystem::Render(Engine& /*engine*/) {
  Renderer* renderer = engine_.Find<Renderer>();
  // Reset before the renderer is looked up, so a frame without one reports zeros. hitTargets
  // belongs to the snapshot and stays.
  stats_.canvases = 0;
  stats_.drawn = 0;
  stats_.textRenders = 0;
  if (renderer == nullptr) {
    return;
  }
  UiDrawContext context{*renderer, 1.0f, {}, 0.0f, nullptr, nullptr};
  context.time = engine_.time().time();
  context.fonts = engine_.Find<FontRegistry>();
  context.textRenders = &stats_.textRenders;
  DrawVisitor visitor{context, 0, {}};
  const ScreenSize screen = engine_.screen();
  for (Canvas* c : RootCanvases()) {
    WalkCanvas(*c, screen, visitor);
    ++stats_.canvases;
  }
  stats_.drawn = visitor.drawn;
}

// Gathers widgets and a hit list of its own in one walk, leaving snapshot_ alone. Whether a widget
// is reachable is settled only after the last canvas, since anything visited later may cover it.
std::vector<UiSystem::WidgetInfo> UiSystem::ListWidgets() {
  struct Visitor {
    std::vector<WidgetInfo>& widgets;
    HitVisitor hits;
    float scale = 1.0f;
    void Begin(float s, const UiRect& canvas) {
      scale = s;
      hits.Begin(s, canvas);
    }
    void End() {}
    void Clip(const UiRect& /*clip*/) {}
    void Leave(GameObject&, const UiRect&, const std::vector<UiBehaviour*>&, const WalkState&) {}
    void Enter(GameObject& o, const UiRect& rect, const std::vector<UiBehaviour*>& behaviours,
               const WalkState& state) {
      hits.Enter(o, rect, behaviours, state);
      for (UiBehaviour* b : behaviours) {
        Selectable* s = b->enabled() ? b->AsSelectable() : nullptr;
        const UiRect visible = UiRect::Intersect(rect, state.clip);
        if (s == nullptr || visible.empty()) {
          continue;
        }
        widgets.push_back(WidgetInfo{o.name(), KindOf(*s), Scaled(visible, scale),
                                     s->IsInteractableNow(), false, s});
      }
    }
  };
  std::vector<WidgetInfo> widgets;
  std::vector<UiHit> hits;
  Visitor visitor{widgets, HitVisitor{hits}};
  const ScreenSize screen = engine_.screen();
  for (Canvas* c : RootCanvases()) {
    WalkCanvas(*c, screen, visitor);
  }
  for (WidgetInfo& w : widgets) {
    // Tests the middle of the visible part: x 100 and width 50 give 125. A widget half scrolled
    // out of view is thus tried where it can still be seen.
    const UiHit* top =
        UiHit::Top(hits, {w.rect.x + w.rect.width * 0.5f, w.rect.y + w.rect.height * 0.5f});
    w.reachable = top != nullptr && top->selectable.get() == w.widget;
  }
  return widgets;
}

// Names are compared exactly, and widgets that are not interactable are passed over. The list runs
// from bottom to top, so a later match replaces an earlier one, unless the earlier is reachable
// and the later is not: reachable A below unreachable B gives A, and if neither is reachable, B.
std::optional<UiSystem::WidgetInfo> UiSystem::FindWidget(std::string_view name) {
  std::optional<WidgetInfo> found;
  for (WidgetInfo& w : ListWidgets()) {
    if (w.name != name || !w.interactable) {
      continue;
    }
    // The topmost reachable one wins; an unreachable one only while nothing better is known.
    if (!found || w.reachable || !found->reachable) {
      found = std::move(w);
    }
  }
  return found;
}

// Lists labels from a fresh layout. Empty text, zero alpha and a fully clipped rectangle leave a
// label out; being covered by another element does not. The rectangle is the visible part of the
// element, not the extent of its glyphs.
std::vector<UiSystem::TextInfo> UiSystem::ListTexts() {
  struct Visitor {
    std::vector<TextInfo>& texts;
    float scale = 1.0f;
    void Begin(float s, const UiRect& /*canvas*/) { scale = s; }
    void End() {}
    void Clip(const UiRect& /*clip*/) {}
    void Leave(GameObject&, const UiRect&, const std::vector<UiBehaviour*>&, const WalkState&) {}
    void Enter(GameObject& o, const UiRect& rect, const std::vector<UiBehaviour*>& behaviours,
               const WalkState& state) {
      for (UiBehaviour* b : behaviours) {
        auto* text = b->enabled() ? dynamic_cast<UiText*>(b) : nullptr;
        const UiRect visible = UiRect::Intersect(rect, state.clip);
        if (text != nullptr && !text->text().empty() && !visible.empty() &&
            text->color().a > 0.0f) {
          texts.push_back(TextInfo{o.name(), text->text(), Scaled(visible, scale)});
        }
      }
    }
  };
  std::vector<TextInfo> texts;
  Visitor visitor{texts};
  const ScreenSize screen = engine_.screen();
  for (Canvas* c : RootCanvases()) {
    WalkCanvas(*c, screen, visitor);
  }
  return texts;
}

}  // namespace engine
