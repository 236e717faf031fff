#pragma once

#include <functional>
#include <string>

#include "engine/core/AssetRegistry.h"
#include "game/gameplay/ScoreEffect.h"

namespace engine {
class Font;
class Template;
}  // namespace engine

namespace game {

class AudioSO;
class AudioSOGameEvent;
class DynamicPoolSO;

// The score popup's template: a label centred on the canvas, bold and outlined, with its
// ScoreEffect.
class PopupTemplate {
 public:
  struct Settings {
    AudioSOGameEvent* audioPlaySfxEvent = nullptr;
    const AudioSO* scorePointAudioSO = nullptr;
    DynamicPoolSO* dynamicPoolSO = nullptr;
    ScoreEffect::Translator translator;
    // Null: the bold Latin font of the engine's font registry.
    const engine::Font* font = nullptr;
    float fontSize = 80.0f;
    // Called on every popup built, to add what the scene wants (a font switch by language).
    std::function<void(ScoreEffect& popup)> decorate;
  };
  static engine::Template& Register(engine::AssetRegistry& assets, std::string name,
                                    Settings settings);
};

}  // namespace game
