#pragma once

#include "engine/render/ScreenRect.h"
#include "engine/ui/UiRect.h"

namespace engine {

class FontRegistry;
class Renderer;

// What a UI element needs while it draws: the target, the canvas scale (screen pixels per
// canvas unit), the clip rectangle in force (canvas units), game time for blinking carets, the
// fonts, and counters for the UiSystem's statistics.
struct UiDrawContext {
  Renderer& renderer;
  float scale = 1.0f;
  UiRect clip;
  float time = 0.0f;
  FontRegistry* fonts = nullptr;
  int* textRenders = nullptr;

  ScreenRect ToScreen(const UiRect& r) const {
    return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
  }
};

}  // namespace engine
