/*
 * Turns a landing's points into a short-lived popup on the canvas. Init must come first on each
 * use: it finds the rectangles, restarts the clock and stores the camera position that Update
 * measures its first movement from. Update then shifts the popup each frame and finally gives it
 * up to the pool. Placement and sliding both scale by CanvasSize, so they follow the canvas's
 * current size.
 */
#include "game/gameplay/ScoreEffect.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/core/AudioSOGameEvent.h"
#include "game/core/DynamicPoolSO.h"
#include "game/core/GameUtil.h"

namespace game {
std::string ScoreEffect::FormatText(ScoreData scoreData, const Translator& translator) {
  const std::string base = GameUtil::FormatDouble(scoreData.baseScore);
  if (scoreData.multiplier > 1) {
    const std::string bonus = translator ? translator(BONUS_KEY) : std::string(BONUS_KEY);
    return bonus + "\n" + base + "x" + GameUtil::FormatDouble(scoreData.multiplier);
  }
  return "+" + base;
}

// Lookups that succeed are kept for later calls; one that fails stays null and is tried again at
// the next Init. The canvas rectangle is taken from the topmost ancestor, not the nearest parent.
bool ScoreEffect::FindRectangles() {
  if (canvasRectTransform == nullptr) {
    engine::Transform* root = &transform();
    while (root->parent() != nullptr) {
      root = root->parent();
    }
    canvasRectTransform = root->gameObject().GetComponent<engine::RectTransform>();
  }
  if (rectTransform == nullptr) {
    rectTransform = gameObject().GetComponent<engine::RectTransform>();
  }
  return canvasRectTransform != nullptr && rectTransform != nullptr;
}

// Needs canvasRectTransform to be set; Init and Update check it before they get here.
engine::Vector2 ScoreEffect::CanvasSize() const {
  // A canvas knows its size for the screen as it is now; a plain rectangle as
  // last laid out.
  if (const auto* canvas = canvasRectTransform->gameObject().GetComponent<engine::Canvas>()) {
    const engine::UiRect r = canvas->rect();
    return {r.width, r.height};
  }
  const engine::UiRect& r = canvasRectTransform->rect();
  return {r.width, r.height};
}

engine::Vector2 ScoreEffect::ConvertWorldToViewportPoint(engine::Vector3 worldPosition) const {
  const engine::Camera* camera = engine::Camera::main(engine());
  if (camera == nullptr) {
    return {};
  }
  const engine::Vector3 v = camera->WorldToViewportPoint(worldPosition);
  const engine::Vector2 size = CanvasSize();
  // Viewport coordinates start at a corner, anchored ones at the centre, hence the half size taken
  // off: on a canvas 1000 wide, v.x = 0.75 gives 750 - 500 = 250.
  return {v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f};
}

void ScoreEffect::Init(engine::Vector2 worldPosition, ScoreData scoreData) {
  // A failed lookup only skips the placement; the text and the sound still follow.
  if (!FindRectangles()) {
    engine::Log::Error("Score popup outside a UI rectangle: " + gameObject().name());
  }
  timeElapsed_ = 0.0f;
  const engine::Camera* camera = engine::Camera::main(engine());
  previousCameraPosition = camera != nullptr ? camera->transform().position() : engine::Vector3{};
  if (rectTransform != nullptr && canvasRectTransform != nullptr) {
    rectTransform->SetAnchoredPosition(
        ConvertWorldToViewportPoint({worldPosition.x, worldPosition.y, 0.0f}));
  }
  if (scoreText != nullptr) {
    scoreText->SetText(FormatText(scoreData, translator));
  }
  if (audioPlaySfxEvent != nullptr && scorePointAudioSO != nullptr) {
    audioPlaySfxEvent->Raise(scorePointAudioSO);
  }
}

void ScoreEffect::Update() {
  const engine::Camera* camera = engine::Camera::main(engine());
  if (rectTransform != nullptr && canvasRectTransform != nullptr && camera != nullptr) {
    const engine::Vector3 cameraPosition = camera->transform().position();
    const float dx = cameraPosition.x - previousCameraPosition.x;
    previousCameraPosition = cameraPosition;
    // Canvas units per world unit across the view: what the roof below moves on
    // the canvas.
    const float viewWidth = camera->viewBounds().size().x;
    // With a canvas 1000 wide and a view of 20 world units this is 50, so a camera step of 0.1 to
    // the right moves the popup 5 to the left. A view without width gives 0, which avoids the
    // division and leaves only the rise.
    const float unitsPerWorld = viewWidth > 0.0f ? CanvasSize().x / viewWidth : 0.0f;
    const engine::Vector2 p = rectTransform->anchoredPosition();
    rectTransform->SetAnchoredPosition({p.x - dx * unitsPerWorld, p.y + RISE_PER_FRAME});
  }
  // Counted outside the check above, so a popup without a camera or rectangles still ends.
  timeElapsed_ += time().deltaTime();
  if (timeElapsed_ >= SHOW_SECONDS) {
    if (dynamicPoolSO != nullptr) {
      dynamicPoolSO->ReturnObjectToPool(this);
    } else {
      gameObject().SetActive(false);
    }
  }
}

std::vector<std::string> ScoreEffect::PopupTexts(const engine::Scene& scene) {
  std::vector<ScoreEffect*> popups;
  for (const engine::Transform* root : scene.roots()) {
    root->gameObject().GetComponentsInChildren(popups);
  }
  std::vector<std::string> texts;
  for (const ScoreEffect* popup : popups) {
    if (popup->scoreText != nullptr) {
      texts.push_back(popup->scoreText->text());
    }
  }
  return texts;
}

}  // namespace game
