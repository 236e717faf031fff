#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "game/ui/localization/TextObject.h"
#include "game/ui/localization/TextType.h"

namespace engine {
class UiText;
}

namespace game {

// Shows the current language's text of Key in the text component of its scene object, and
// shows it again after every change of language (through the service's OnChangeLocalization).
// "\n" in a text becomes a line break.
class UILocalization : public engine::Component {
 public:
  // The text key; set with the scene.
  std::string Key;

  // Shows key's text on label now, and again whenever the language changes.
  static UILocalization& Attach(engine::UiText& label, std::string key);

  void Start() override;
  void OnDestroy() override;

  // Writes the text of Key; nothing while the service is gone or before the component started.
  virtual void Localize();

  // Creates the text object if there is none yet; its kind.
  TextType InitializeTextObject();
  TextType GetTextType() const;
  bool IsHasTextObject() const { return _textObject != nullptr; }

 protected:
  // Subscribes to language changes and finds the text component.
  virtual void Initialize();
  void SetTextValue(const std::string& text);

  std::unique_ptr<TextObject> _textObject;

 private:
  void OnChangeLocalization();
  static std::string ParceText(const std::string& text);

  bool subscribed_ = false;
};

}  // namespace game
