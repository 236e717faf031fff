/*
 * Stretches the strip to the measured view; the width is a local scale, so it holds only under an
 * unscaled parent.
 */
#include "game/gameplay/Ground.h"

#include "engine/scene/GameObject.h"
#include "game/gameplay/ViewSize.h"

namespace game {

void Ground::Init() {
  const std::optional<ViewSize> view = ViewSize::Of(engine(), "Ground");
  if (!view) {
    return;
  }
  transform().SetLocalScale({view->width, 1.0f, 1.0f});
  transform().SetPosition({view->cameraPosition.x, -view->height * 0.5f, 0.0f});
}

}  // namespace game
