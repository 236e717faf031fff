/*
 * Registers a template whose recipe builds one score popup: a single object with a rectangle, a
 * label and a ScoreEffect wired to that label. The settings are moved into the recipe and used
 * again for every popup, so the objects they point to must live as long as the template is used.
 */
#include "game/scene/PopupTemplate.h"

#include <utility>

#include "engine/app/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"

namespace game {
namespace {

// The popup's box; its text may run over it.
constexpr engine::Vector2 POPUP_SIZE{640.0f, 240.0f};
constexpr engine::Color POPUP_COLOR = engine::Color::FromHex(0xffd23f);
constexpr engine::Color POPUP_OUTLINE = engine::Color::FromHex(0x2b2840);
constexpr float POPUP_OUTLINE_WIDTH = 6.0f;

}  // namespace

engine::Template& PopupTemplate::Register(engine::AssetRegistry& assets, std::string name,
                                          Settings settings) {
  // Copied first because name is moved into Create below, while the recipe still needs it for each
  // object it builds.
  const std::string objectName = name;
  return assets.Create<engine::Template>(
      std::move(name),
      engine::Template::Recipe(
          [settings = std::move(settings), objectName](
              engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
            engine::GameObject& object = scene.CreateObject(objectName, parent);
            auto& rect = object.AddComponent<engine::RectTransform>();
            rect.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, POPUP_SIZE);
            auto& label = object.AddComponent<engine::UiText>();
            const engine::FontRegistry* fonts = scene.engine().Find<engine::FontRegistry>();
            // Chosen at build time: the given font first, then the registry's, and null if the
            // engine has no registry.
            label.SetFont(settings.font != nullptr ? settings.font
                          : fonts != nullptr       ? fonts->Get(engine::FontRole::Latin, true)
                                                   : nullptr);
            label.SetFontSize(settings.fontSize);
            label.SetColor(POPUP_COLOR);
            label.SetOutline({POPUP_OUTLINE_WIDTH, POPUP_OUTLINE});
            label.SetAlignment(engine::TextAnchor::MiddleCenter);
            // The text stays on one line, even where it is wider than the box.
            label.SetWrap(false);
            auto& popup = object.AddComponent<ScoreEffect>();
            popup.scoreText = &label;
            popup.audioPlaySfxEvent = settings.audioPlaySfxEvent;
            popup.scorePointAudioSO = settings.scorePointAudioSO;
            popup.dynamicPoolSO = settings.dynamicPoolSO;
            popup.translator = settings.translator;
            // Runs last, so the callback sees a fully wired popup and may override what was set
            // above.
            if (settings.decorate) {
              settings.decorate(popup);
            }
            return object;
          }));
}

}  // namespace game
