#pragma once

#include <cstddef>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Button;
class Font;
class FontRegistry;
class RectTransform;
class Sprite;
class Transform;
class UiImage;
class UiSprites;
class UiText;
}  // namespace engine

namespace game {

// The menu art every play menu is built from: the sprites of assets/sprites/ui and the fonts.
// A missing sprite draws as a plain rectangle, so a menu still works without its art.
struct MenuArt {
  const engine::Sprite* panel = nullptr;
  const engine::Sprite* panelInner = nullptr;
  const engine::Sprite* buttonPrimary = nullptr;
  const engine::Sprite* buttonSecondary = nullptr;
  const engine::Sprite* buttonRound = nullptr;
  const engine::Sprite* logo = nullptr;
  const engine::Sprite* badge = nullptr;
  const engine::Sprite* countdownRing = nullptr;
  const engine::Sprite* progressTrack = nullptr;
  const engine::Sprite* progressFill = nullptr;
  const engine::Sprite* iconCoin = nullptr;
  const engine::Sprite* iconSettings = nullptr;
  const engine::Sprite* iconPlay = nullptr;
  const engine::Sprite* iconRestart = nullptr;
  const engine::Sprite* iconHome = nullptr;
  const engine::Sprite* iconLevels = nullptr;
  const engine::Sprite* iconLock = nullptr;
  const engine::Sprite* iconStar = nullptr;
  const engine::Sprite* iconVideo = nullptr;
  const engine::Sprite* iconClose = nullptr;
  const engine::Sprite* iconCheck = nullptr;
  const engine::Sprite* iconGacha = nullptr;
  const engine::Sprite* iconBack = nullptr;
  const engine::Sprite* iconSoundOn = nullptr;
  const engine::Sprite* iconSoundOff = nullptr;
  const engine::Sprite* iconLanguage = nullptr;
  const engine::Sprite* iconAccount = nullptr;
  const engine::Sprite* iconDropdown = nullptr;
  const engine::Font* font = nullptr;
  const engine::Font* boldFont = nullptr;

  static constexpr engine::Color INK = engine::Color::FromHex(0x2b2d4a);
  static constexpr engine::Color GOLD = engine::Color::FromHex(0xffc93c);

  // Loads the sprites at the canvas scale; fonts of the given role.
  static MenuArt Load(engine::UiSprites& sprites, const engine::FontRegistry& fonts,
                      float canvasScale, bool chinese = false);

  // A full-screen menu root under the canvas, with the Menu-derived component M.
  template <class M>
  static M& CreateMenu(const std::string& name, engine::Transform& canvas) {
    engine::GameObject& root = Root(name, canvas);
    return root.template AddComponent<M>();
  }
  static engine::GameObject& Root(const std::string& name, engine::Transform& canvas);
  // Places an element by its centre, from its parent's anchor point (0..1 each way).
  static engine::RectTransform& Place(engine::RectTransform& rt, engine::Vector2 anchor,
                                      engine::Vector2 position, engine::Vector2 size);
  // A nine-sliced panel of sprite.
  engine::UiImage& Panel(const std::string& name, engine::Transform& parent,
                         const engine::Sprite* sprite, engine::Vector2 anchor,
                         engine::Vector2 position, engine::Vector2 size,
                         engine::Color color = engine::Color::White()) const;
  engine::UiImage& Icon(const std::string& name, engine::Transform& parent,
                        const engine::Sprite* sprite, engine::Vector2 anchor,
                        engine::Vector2 position, float size) const;
  engine::UiText& Text(const std::string& name, engine::Transform& parent, std::string text,
                       float fontSize, engine::Vector2 anchor, engine::Vector2 position,
                       engine::Vector2 size, engine::Color color = INK, bool bold = true) const;
  // A sliced button with a label ("Label") and, when icon is set, an icon at its left ("Icon").
  engine::Button& Button(const std::string& name, engine::Transform& parent,
                         const engine::Sprite* face, const std::string& label,
                         const engine::Sprite* icon, engine::Vector2 anchor,
                         engine::Vector2 position, engine::Vector2 size,
                         float fontSize = 56.0f) const;
  // The caption of a button made by Button.
  static engine::UiText& Caption(engine::Button& button);
  // Shows a number on one line: at fullSize up to fullSizeDigits digits, proportionally smaller
  // beyond, so that the longest stage number fits where three digits do.
  static void ShowNumber(engine::UiText& text, int number, float fullSize,
                         std::size_t fullSizeDigits = 3);
  // A round button holding an icon alone.
  engine::Button& RoundButton(const std::string& name, engine::Transform& parent,
                              const engine::Sprite* icon, engine::Vector2 anchor,
                              engine::Vector2 position, float size) const;
};

}  // namespace game
