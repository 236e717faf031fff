/*
 * Places the active children that have a RectTransform in equal cells, row by row from the top
 * left of an aligned block. OnLayout receives the object's rectangle; with height fitting on, it
 * first corrects the object's own height and leaves the placing to the layout pass that follows.
 * The column count and the child count are shared by the height calculation and the placing, so
 * both agree on the rows.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayout::SetCellSize(Vector2 size) {
  cellSize_ = {std::max(0.0f, size.x), std::max(0.0f, size.y)};
}

void GridLayout::SetSpacing(Vector2 spacing) {
  spacing_ = {std::max(0.0f, spacing.x), std::max(0.0f, spacing.y)};
}

void GridLayout::SetConstraint(Constraint constraint, int count) {
  constraint_ = constraint;
  // At least one, because the column count is used as a divisor.
  constraintCount_ = std::max(1, count);
}

int GridLayout::ColumnsFor(float width) const {
  if (constraint_ == Constraint::FixedColumnCount) {
    return constraintCount_;
  }
  const float inner = width - padding_.left - padding_.right;
  const float step = cellSize_.x + spacing_.x;
  if (!(step > 0.0f)) {
    return 1;
  }
  // n cells need n widths but only n - 1 gaps, so one gap is added to the room first. An inner
  // width of 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns.
  return std::max(1, static_cast<int>(std::floor((inner + spacing_.x) / step)));
}

int GridLayout::ActiveChildCount() const {
  int n = 0;
  for (const Transform* child : transform().children()) {
    const GameObject& o = child->gameObject();
    // Must select the same children as the loop in OnLayout, or the rows counted would not match
    // those placed.
    n += (o.activeSelf() && o.GetComponent<RectTransform>() != nullptr) ? 1 : 0;
  }
  return n;
}

float GridLayout::PreferredHeight(float width) const {
  const int count = ActiveChildCount();
  const int columns = ColumnsFor(width);
  // Division rounded up: 7 children in 3 columns give 9 / 3 = 3 rows, and no children give 0.
  const int rows = (count + columns - 1) / columns;
  const float block =
      rows > 0 ? static_cast<float>(rows) * cellSize_.y + static_cast<float>(rows - 1) * spacing_.y
               : 0.0f;
  return padding_.top + block + padding_.bottom;
}

void GridLayout::OnLayout(const UiRect& rect) {
  RectTransform* own = rectTransform();
  if (fitHeight_ && own != nullptr) {
    const float wanted = PreferredHeight(rect.width);
    // The tolerance keeps rounding differences from requesting another layout each time.
    if (std::abs(wanted - rect.height) > 0.01f) {
      // Changes the size by the difference, since sizeDelta need not equal the height when the
      // anchors stretch.
      own->SetSizeDelta({own->sizeDelta().x, own->sizeDelta().y + wanted - rect.height});
      return;  // laid out again with the new height
    }
  }
  const int count = ActiveChildCount();
  const int columns = ColumnsFor(rect.width);
  const int rows = (count + columns - 1) / columns;
  // Two children in a five-column grid are aligned as a block two cells wide, not five.
  const int used = std::min(count, columns);
  const float blockW = static_cast<float>(used) * cellSize_.x +
                       static_cast<float>(std::max(0, used - 1)) * spacing_.x;
  const float blockH = static_cast<float>(rows) * cellSize_.y +
                       static_cast<float>(std::max(0, rows - 1)) * spacing_.y;
  const float innerW = rect.width - padding_.left - padding_.right;
  const float innerH = rect.height - padding_.top - padding_.bottom;
  const float x0 = padding_.left + (innerW - blockW) * HorizontalFraction(childAlignment_);
  // y0 is a distance down from the top edge, hence the one minus here and the negated y in Place.
  const float y0 = padding_.top + (innerH - blockH) * (1.0f - VerticalFraction(childAlignment_));
  int index = 0;
  for (Transform* child : transform().children()) {
    GameObject& o = child->gameObject();
    RectTransform* rt = o.activeSelf() ? o.GetComponent<RectTransform>() : nullptr;
    if (rt == nullptr) {
      continue;
    }
    // Skipped children use up no index, so they leave no gap. With 3 columns, index 4 is row 1,
    // column 1.
    const int row = index / columns;
    const int col = index % columns;
    ++index;
    rt->Place({0.0f, 1.0f}, {0.0f, 1.0f},
              {x0 + static_cast<float>(col) * (cellSize_.x + spacing_.x),
               -(y0 + static_cast<float>(row) * (cellSize_.y + spacing_.y))},
              cellSize_);
  }
}

}  // namespace engine
