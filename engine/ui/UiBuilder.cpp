/*
 * Builds UI objects by stacking helpers: a button starts from an image, images and labels start
 * from a bare element, and an element is a new scene object with a RectTransform. The strings are
 * taken by value and moved down the chain.
 */
#include "engine/ui/UiBuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace engine {

Canvas& UiBuilder::CreateCanvas(Scene& scene, std::string name) {
  GameObject& o = scene.CreateObject(std::move(name));
  o.AddComponent<RectTransform>();
  return o.AddComponent<Canvas>();
}

RectTransform& UiBuilder::CreateElement(std::string name, Transform& parent) {
  // The scene comes from the parent, so a child is created in the scene its parent belongs to.
  GameObject& o = parent.gameObject().scene().CreateObject(std::move(name), &parent);
  return o.AddComponent<RectTransform>();
}

UiImage& UiBuilder::CreateImage(std::string name, Transform& parent, const Sprite* sprite,
                                Color color) {
  RectTransform& rt = CreateElement(std::move(name), parent);
  auto& image = rt.gameObject().AddComponent<UiImage>();
  image.SetSprite(sprite);
  image.SetColor(color);
  return image;
}

UiText& UiBuilder::CreateText(std::string name, Transform& parent, std::string text, float fontSize,
                              const Font* font) {
  RectTransform& rt = CreateElement(std::move(name), parent);
  // A label takes its parent's size rather than the default one, so a button's text has the whole
  // button to sit in.
  rt.StretchToParent();
  auto& label = rt.gameObject().AddComponent<UiText>();
  label.SetText(std::move(text));
  label.SetFontSize(fontSize);
  label.SetFont(font);
  return label;
}

Button& UiBuilder::CreateButton(std::string name, Transform& parent, std::string label,
                                const Sprite* sprite, const Font* font, float fontSize) {
  UiImage& image = CreateImage(std::move(name), parent, sprite);
  auto& button = image.gameObject().AddComponent<Button>();
  // The label hangs below the button in the tree, so a touch on it resolves to the button as the
  // nearest widget above.
  UiText& text = CreateText("Label", image.transform(), std::move(label), fontSize, font);
  text.SetColor(Color::FromHex(0x202020));
  return button;
}

}  // namespace engine
