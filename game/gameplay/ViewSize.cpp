/*
 * Works out the world-space size of the camera's view from its orthographic size and the screen's
 * aspect, or logs why it cannot.
 */
#include "game/gameplay/ViewSize.h"

#include <string>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace game {

std::optional<ViewSize> ViewSize::Of(engine::Engine& engine, std::string_view who) {
  const engine::Camera* camera = engine::Camera::main(engine);
  if (camera == nullptr) {
    engine::Log::Warning(std::string(who) + ": no main camera to size from");
    return std::nullopt;
  }
  const engine::ScreenSize screen = engine.screen();
  if (screen.width <= 0 || screen.height <= 0) {
    engine::Log::Warning(std::string(who) + ": ignored screen size " +
                         std::to_string(screen.width) + "x" + std::to_string(screen.height));
    return std::nullopt;
  }
  ViewSize view;
  view.height = 2.0f * camera->orthographicSize();
  // An orthographic size of 5 on a 1080 × 1920 screen gives height 10 and width 10 × 1080 / 1920 =
  // 5.625. The check above keeps the divisor positive.
  view.width = view.height * static_cast<float>(screen.width) / static_cast<float>(screen.height);
  view.cameraPosition = camera->transform().position().xy();
  return view;
}

}  // namespace game
