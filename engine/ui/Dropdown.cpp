#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiText.h"

namespace engine {
namespace {

// The outermost canvas above an object: the popup goes there to cover everything.
Canvas* RootCanvas(GameObject& object) {
  // Each canvas met on the way up replaces the one before, so the topmost remains; null when there
  // is none.
  Canvas* root = nullptr;
  for (Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (auto* c = t->gameObject().GetComponent<Canvas>()) {
      root = c;
    }
  }
  return root;
}

}  // namespace

Dropdown::~Dropdown() = default;

void Dropdown::SetOptions(std::vector<std::string> options) {
  options_ = std::move(options);
  popupStale_ = true;
  // Clamps the old selection to the new list: with value 5 and three options left it becomes 2 and
  // listeners are told.
  Set(value_, true);
  // Set returns early when the index is unchanged, yet the text at that index may be new, so the
  // caption is refreshed here as well.
  RefreshCaption();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
  options_.insert(options_.end(), options.begin(), options.end());
  popupStale_ = true;
  Set(value_, true);
  RefreshCaption();
}

void Dropdown::ClearOptions() {
  SetOptions({});
}

// An empty list gives 0, which is not a valid index then; code that reads options_[value_] must
// check for empty first.
int Dropdown::Clamp(int index) const {
  if (options_.empty()) {
    return 0;
  }
  return std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::SetValue(int index) {
  Set(index, true);
}

void Dropdown::SetValueWithoutNotify(int index) {
  Set(index, false);
}

void Dropdown::Set(int index, bool notify) {
  const int next = Clamp(index);
  // Setting the current value again, or one that clamps to it, notifies nobody.
  if (next == value_) {
    return;
  }
  value_ = next;
  RefreshCaption();
  MarkSelection();
  if (notify) {
    // Runs last, so callbacks already see the new value, caption and highlighted item.
    onValueChanged.Invoke(value_);
  }
}

UiText* Dropdown::captionText() const {
  return caption_.get();
}

void Dropdown::SetCaptionText(UiText* caption) {
  caption_ = caption;
  RefreshCaption();
}

void Dropdown::SetPopupStyle(const PopupStyle& style) {
  style_ = style;
  // These minimums keep PopupHeight positive and leave room for at least one item.
  style_.itemHeight = std::max(1.0f, style_.itemHeight);
  style_.visibleItems = std::max(1, style_.visibleItems);
  style_.spacing = std::max(0.0f, style_.spacing);
  style_.padding = std::max(0.0f, style_.padding);
  popupStale_ = true;
}

void Dropdown::RefreshCaption() {
  if (UiText* c = caption_.get()) {
    c->SetText(options_.empty() ? std::string() : options_[static_cast<std::size_t>(value_)]);
  }
}

bool Dropdown::isExpanded() const {
  // The order matters: popup_ is a raw pointer and may be read only while popupLife_ has not
  // expired.
  return popup_ != nullptr && !popupLife_.expired() && popup_->activeSelf();
}

ScrollView* Dropdown::popupScrollView() const {
  return popupScroll_.get();
}

void Dropdown::OnClick(const UiPointerEvent& /*event*/) {
  if (isExpanded()) {
    Hide();
  } else {
    Show();
  }
}

void Dropdown::Show() {
  if (!IsInteractableNow()) {
    return;
  }
  // The popup was destroyed from outside, for instance along with its canvas; forget it so that a
  // new one is built.
  if (popup_ != nullptr && popupLife_.expired()) {
    popup_ = nullptr;
  }
  if (popup_ == nullptr || popupStale_) {
    BuildPopup();
  }
  // BuildPopup leaves this null when no canvas lies above the dropdown.
  if (popup_ == nullptr) {
    return;
  }
  // Done at every showing, since the dropdown or the screen may have changed size or place since
  // the last one.
  PlacePopup();
  MarkSelection();
  // Siblings added to the canvas after the popup was built would otherwise come after it.
  popup_->transform().SetAsLastSibling();
  popup_->SetActive(true);
  if (ScrollView* scroll = popupScroll_.get()) {
    // The selection in the middle of the list, as far as the list allows.
    const float itemTop = static_cast<float>(value_) * (style_.itemHeight + style_.spacing);
    const float view = PopupHeight() - 2.0f * style_.padding;
    // With the default style, ten options and value 5: itemTop is 5 × 104 = 520, view is 644 - 24
    // = 620, and the offset is 520 - 260 = 260.
    scroll->SetScrollOffset(itemTop + (style_.itemHeight - view) * 0.5f);
  }
}

float Dropdown::PopupHeight() const {
  const int shown =
      std::max(1, std::min<int>(style_.visibleItems, static_cast<int>(options_.size())));
  // Gaps lie only between items, so one spacing is taken off. With the default style ten options
  // give 24 + 6 × 104 - 4 = 644, and two give 24 + 2 × 104 - 4 = 228.
  return 2.0f * style_.padding + static_cast<float>(shown) * (style_.itemHeight + style_.spacing) -
         style_.spacing;
}

void Dropdown::Hide() {
  if (popup_ != nullptr && !popupLife_.expired()) {
    popup_->SetActive(false);
  }
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  // The popup is not a child of this object, so it has to be hidden explicitly.
  Hide();
}

void Dropdown::OnDestroy() {
  DestroyPopup();
}

void Dropdown::DestroyPopup() {
  if (popup_ != nullptr && !popupLife_.expired()) {
    popup_->SetActive(false);
    scene().Destroy(*popup_);
  }
  // The references are dropped even if the popup had already expired, so that none outlives it.
  popup_ = nullptr;
  itemImages_.clear();
  popupScroll_ = nullptr;
  popupPanel_ = nullptr;
  popupGrid_ = nullptr;
}

void Dropdown::BuildPopup() {
  DestroyPopup();
  Canvas* canvas = RootCanvas(gameObject());
  if (canvas == nullptr) {
    return;
  }
  Scene::Batch batch(scene());
  const std::string& name = gameObject().name();
  // The popup covers the canvas: a click on it outside the list closes the list.
  RectTransform& blocker = UiBuilder::CreateElement(name + " Popup", canvas->transform());
  blocker.StretchToParent();
  blocker.gameObject().AddComponent<UiImage>().SetColor(Color::Clear());
  // The popup lives under the canvas, not under this object: its callbacks check this is alive.
  const Lifetime::Token life = lifetime();
  blocker.gameObject().AddComponent<Button>().onClick.Add([this, life] {
    if (!life.expired()) {
      Hide();
    }
  });
  popup_ = &blocker.gameObject();
  popupLife_ = blocker.lifetime();

  RectTransform& panel = UiBuilder::CreateElement(name + " List", blocker.transform());
  auto& panelImage = panel.gameObject().AddComponent<UiImage>();
  panelImage.SetColor(style_.panelColor);
  if (style_.panelSprite != nullptr) {
    panelImage.SetSprite(style_.panelSprite);
    panelImage.SetType(UiImage::Type::Sliced);
    panelImage.SetBorder(style_.panelBorder);
  }
  popupPanel_ = &panel;
  // The items scroll, clipped, inside the list's frame.
  RectTransform& viewport = UiBuilder::CreateElement(name + " Viewport", panel.transform());
  viewport.StretchToParent(style_.padding, style_.padding, style_.padding, style_.padding);
  auto& scroll = viewport.gameObject().AddComponent<ScrollView>();
  popupScroll_ = &scroll;

  RectTransform& content = UiBuilder::CreateElement(name + " Items", viewport.transform());
  auto& grid = content.gameObject().AddComponent<GridLayout>();
  grid.SetConstraint(GridLayout::Constraint::FixedColumnCount, 1);
  grid.SetSpacing({0.0f, style_.spacing});
  grid.SetFitHeight(true);
  popupGrid_ = &grid;
  scroll.SetContent(&content);

  itemImages_.clear();
  for (std::size_t i = 0; i < options_.size(); ++i) {
    const int index = static_cast<int>(i);
    Button& item =
        UiBuilder::CreateButton(name + " Item " + std::to_string(index), content.transform(),
                                options_[i], nullptr, style_.font, style_.fontSize);
    auto* image = item.gameObject().GetComponent<UiImage>();
    image->SetColor(style_.itemColor);
    if (auto* label = item.gameObject().GetComponentInChildren<UiText>(true)) {
      label->SetColor(style_.textColor);
    }
    item.onClick.Add([this, life, index] {
      if (!life.expired()) {
        SetValue(index);
        Hide();
      }
    });
    itemImages_.emplace_back(image);
  }
  popupStale_ = false;
  popup_->SetActive(false);
}

void Dropdown::PlacePopup() {
  RectTransform* own = rectTransform();
  if (own == nullptr || popup_ == nullptr) {
    return;
  }
  Canvas* canvas = RootCanvas(gameObject());
  RectTransform* panel = popupPanel_.get();
  if (canvas == nullptr || panel == nullptr) {
    return;
  }
  const UiRect area = canvas->rect();
  const UiRect at = own->rect();
  const float height = PopupHeight();
  if (GridLayout* grid = popupGrid_.get()) {
    // The item width follows the dropdown's current width: 600 units less two paddings of 12 gives
    // 576.
    grid->SetCellSize({std::max(1.0f, at.width - 2.0f * style_.padding), style_.itemHeight});
  }
  // Below the dropdown if the list fits there, else above it, and never off the canvas.
  const bool below = at.y - height >= area.y || at.y - area.y >= area.yMax() - at.yMax();
  // y grows upwards and top is the list's upper edge. On a 1920-high canvas, a dropdown from y 300
  // to 400 with a 644-high list has 300 units below and 1520 above, so top is 400 + 644 = 1044 and
  // the list ends at the dropdown's upper edge.
  float top = below ? at.y : at.yMax() + height;
  top = std::clamp(top, area.y + height, area.yMax());
  panel->Place({0.0f, 0.0f}, {0.0f, 1.0f}, {at.x, top}, {at.width, height});
}

void Dropdown::MarkSelection() {
  for (std::size_t i = 0; i < itemImages_.size(); ++i) {
    if (UiImage* image = itemImages_[i].get()) {
      image->SetColor(static_cast<int>(i) == value_ ? style_.selectedColor : style_.itemColor);
    }
  }
}

}  // namespace engine
