#pragma once

#include <string>

#include "engine/math/Color.h"

namespace engine {

class Button;
class Canvas;
class Font;
class RectTransform;
class Scene;
class Sprite;
class Transform;
class UiImage;
class UiText;

// Shorthands that build the usual UI objects: every object gets a RectTransform, pinned at its
// parent's centre with a size of 100 × 100 unless said otherwise. The menus, the gallery and
// the tests build their trees with these.
struct UiBuilder {
  // A root canvas object (with its RectTransform) at the scene's top level.
  static Canvas& CreateCanvas(Scene& scene, std::string name);
  static RectTransform& CreateElement(std::string name, Transform& parent);
  // An image of a sprite, or a plain rectangle of colour without one.
  static UiImage& CreateImage(std::string name, Transform& parent, const Sprite* sprite = nullptr,
                              Color color = Color::White());
  // A label stretched over its parent, centred.
  static UiText& CreateText(std::string name, Transform& parent, std::string text,
                            float fontSize = 40.0f, const Font* font = nullptr);
  // A button: an image (sprite or plain white) with a label child named "Label".
  static Button& CreateButton(std::string name, Transform& parent, std::string label,
                              const Sprite* sprite = nullptr, const Font* font = nullptr,
                              float fontSize = 40.0f);
};

}  // namespace engine
