#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

// Places its active children in a grid of equal cells, row by row from the top-left, in
// sibling order: the level selection's stage buttons, the gacha's skin tiles. Each child is
// pinned to the grid's top-left corner and sized to a cell. The block of cells sits in the grid's
// rectangle (inside the padding) by childAlignment. With fitHeight the grid sets its own height
// to its rows (for scroll view content).
class GridLayout : public UiBehaviour {
 public:
  enum class Constraint { Flexible, FixedColumnCount };
  struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
  };

  Vector2 cellSize() const { return cellSize_; }
  void SetCellSize(Vector2 size);
  Vector2 spacing() const { return spacing_; }
  void SetSpacing(Vector2 spacing);
  const Padding& padding() const { return padding_; }
  void SetPadding(Padding padding) { padding_ = padding; }
  // Flexible: as many columns as fit the width; FixedColumnCount: constraintCount columns.
  Constraint constraint() const { return constraint_; }
  int constraintCount() const { return constraintCount_; }
  void SetConstraint(Constraint constraint, int count = 1);
  TextAnchor childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor alignment) { childAlignment_ = alignment; }
  bool fitHeight() const { return fitHeight_; }
  void SetFitHeight(bool fit) { fitHeight_ = fit; }

  // Columns in a grid of that width; the height its active children need at that width.
  int ColumnsFor(float width) const;
  float PreferredHeight(float width) const;

  void OnLayout(const UiRect& rect) override;

 private:
  int ActiveChildCount() const;

  Vector2 cellSize_{100.0f, 100.0f};
  Vector2 spacing_;
  Padding padding_;
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 1;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  bool fitHeight_ = false;
};

}  // namespace engine
