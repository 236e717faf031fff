#pragma once

#include "engine/math/Color.h"
#include "engine/ui/UiText.h"

namespace game {

// How a caption looks in one state or one script: our labels have no font material, so the
// colour and the outline carry the look.
struct TextMaterial {
  engine::Color color = engine::Color::White();
  engine::UiText::Outline outline;

  void ApplyTo(engine::UiText& text) const {
    text.SetColor(color);
    text.SetOutline(outline);
  }
};

}  // namespace game
