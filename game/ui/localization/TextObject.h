#pragma once

#include <string>

#include "game/ui/localization/TextType.h"

namespace engine {
class Component;
class GameObject;
class UiText;
}  // namespace engine

namespace game {

// A handle on whichever text component a scene object carries. The engine has one kind, the UI
// text; a scene object without one gives TextType::None, whose reads are empty and whose writes
// are ignored. MeshText and Label stay null: the engine has no text mesh and no label package.
class TextObject {
 public:
  explicit TextObject(engine::GameObject& gameObject);

  TextType textType() const { return textType_; }
  engine::Component* LabelText = nullptr;
  engine::UiText* UiText = nullptr;
  engine::Component* MeshText = nullptr;

  std::string Text() const;
  void SetText(std::string text);
  // Forgets the three component references.
  void Delete();

 private:
  TextType textType_ = TextType::None;
};

}  // namespace game
