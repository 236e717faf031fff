/*
 * Stretches the wall to the view's height and centres it half a unit beyond the view's left edge.
 */
#include "game/gameplay/LeftBound.h"

#include "engine/scene/GameObject.h"
#include "game/gameplay/ViewSize.h"

namespace game {

void LeftBound::Init() {
  const std::optional<ViewSize> view = ViewSize::Of(engine(), "LeftBound");
  if (!view) {
    return;
  }
  transform().SetLocalScale({1.0f, view->height, 1.0f});
  // A view 10 wide with the camera at x 0 gives -5.5, so the wall spans -6 to -5.
  transform().SetPosition({view->width * -0.5f - 0.5f + view->cameraPosition.x, 0.0f, 0.0f});
}

}  // namespace game
