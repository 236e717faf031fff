#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "game/core/ScoreData.h"

namespace engine {
class GameObject;
class RectTransform;
class Scene;
class UiText;
}  // namespace engine

namespace game {

class AudioSO;
class AudioSOGameEvent;
class DynamicPoolSO;

// A score popup on the in-play display: the points of a landing ("+3", or the
// localized "BONUS!" over "3x2" when buildings were skipped) over the roof that
// was reached. Every frame it rises RISE_PER_FRAME canvas units (per frame, not
// per second) and slides against the camera's horizontal motion so that it
// stays over its roof; on the first frame at or past SHOW_SECONDS after Init it
// returns itself to the pool. Lives under a canvas, its template anchored at
// the canvas centre.
class ScoreEffect : public engine::Component {
 public:
  static constexpr float SHOW_SECONDS = 1.0f;
  static constexpr float RISE_PER_FRAME = 2.0f;
  static constexpr std::string_view BONUS_KEY = "BONUS!";

  // The localized text of a key.
  using Translator = std::function<std::string(std::string_view key)>;

  AudioSOGameEvent* audioPlaySfxEvent = nullptr;
  const AudioSO* scorePointAudioSO = nullptr;
  engine::UiText* scoreText = nullptr;
  DynamicPoolSO* dynamicPoolSO = nullptr;
  // Looks up "BONUS!"; without one the key itself shows.
  Translator translator;

  // Starts a popup over a world position: places it, writes its text, plays the
  // score sound.
  void Init(engine::Vector2 worldPosition, ScoreData scoreData);

  // "+{0}" with the base score, or "{0}\n{1}x{2}" with the bonus word, the base
  // score and the multiplier when more than one building was advanced; numbers
  // in the game's number format.
  static std::string FormatText(ScoreData scoreData, const Translator& translator);

  float timeElapsed() const { return timeElapsed_; }
  // The texts of the popups showing in the scene, in scene order (for the
  // automation console).
  static std::vector<std::string> PopupTexts(const engine::Scene& scene);

  void Update() override;

 private:
  // The canvas position (relative to its centre) of a world point.
  engine::Vector2 ConvertWorldToViewportPoint(engine::Vector3 worldPosition) const;
  engine::Vector2 CanvasSize() const;
  bool FindRectangles();

  engine::RectTransform* canvasRectTransform = nullptr;
  engine::RectTransform* rectTransform = nullptr;
  engine::Vector3 previousCameraPosition;
  float timeElapsed_ = 0.0f;
};

}  // namespace game
