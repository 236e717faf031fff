/*
 * Loads the menu sprites and fonts into one value and builds positioned panels, icons, labels and
 * buttons from it. The const builders read the pointers that Load filled, while the static helpers
 * work without any art. A builder lets UiBuilder create the element under its parent, sets its
 * rectangle through Place, and then applies slicing, colour or raycast settings. Both kinds of
 * button get their picture from Icon. Button and Caption find the label as the button's first
 * child, so that child order has to stay as it is.
 */
#include "game/ui/MenuArt.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiText.h"
#include "game/core/GameEvent.h"
#include "game/core/GameUtil.h"
#include "game/data/PlayerPrefSO.h"
#include "game/ui/localization/StringExtension.h"

namespace game {

using engine::Color;
using engine::UiImage;
using engine::Vector2;

MenuArt MenuArt::Load(engine::UiSprites& sprites, const engine::FontRegistry& fonts,
                      float canvasScale, bool chinese) {
  // Turns a bare name into a path, so "panel" is requested as sprites/ui/panel.svg at the given
  // canvas scale.
  auto load = [&](const char* name) {
    return sprites.Load(std::string("sprites/ui/") + name + ".svg", canvasScale);
  };
  MenuArt art;
  art.panel = load("panel");
  art.panelInner = load("panel_inner");
  art.buttonPrimary = load("button_primary");
  art.buttonSecondary = load("button_secondary");
  art.buttonRound = load("button_round");
  art.logo = load("logo");
  art.badge = load("badge");
  art.countdownRing = load("countdown_ring");
  art.progressTrack = load("progress_track");
  art.progressFill = load("progress_fill");
  art.iconCoin = load("icon_coin");
  art.iconSettings = load("icon_settings");
  art.iconPlay = load("icon_play");
  art.iconRestart = load("icon_restart");
  art.iconHome = load("icon_home");
  art.iconLevels = load("icon_levels");
  art.iconLock = load("icon_lock");
  art.iconStar = load("icon_star");
  art.iconVideo = load("icon_video");
  art.iconClose = load("icon_close");
  art.iconCheck = load("icon_check");
  art.iconGacha = load("icon_gacha");
  art.iconBack = load("icon_back");
  art.iconSoundOn = load("icon_sound_on");
  art.iconSoundOff = load("icon_sound_off");
  art.iconLanguage = load("icon_language");
  art.iconAccount = load("icon_account");
  art.iconDropdown = load("icon_dropdown");
  // The script is chosen once, for both weights. A language switch after this leaves the fonts of
  // an already loaded value unchanged.
  const engine::FontRole role = chinese ? engine::FontRole::Chinese : engine::FontRole::Latin;
  art.font = fonts.Get(role);
  art.boldFont = fonts.Get(role, true);
  return art;
}

// Stretched over the canvas, so that anchors of direct children are fractions of the whole screen.
// The game object is returned because CreateMenu adds the menu component to it.
engine::GameObject& MenuArt::Root(const std::string& name, engine::Transform& canvas) {
  engine::RectTransform& rt = engine::UiBuilder::CreateElement(name, canvas);
  rt.StretchToParent();
  return rt.gameObject();
}

engine::RectTransform& MenuArt::Place(engine::RectTransform& rt, Vector2 anchor, Vector2 position,
                                      Vector2 size) {
  // The fixed {0.5, 0.5} pivot is what makes position mean the centre: an element 160 high placed
  // 130 from an edge starts 50 away from that edge.
  rt.Place(anchor, {0.5f, 0.5f}, position, size);
  return rt;
}

UiImage& MenuArt::Panel(const std::string& name, engine::Transform& parent,
                        const engine::Sprite* sprite, Vector2 anchor, Vector2 position,
                        Vector2 size, Color color) const {
  UiImage& image = engine::UiBuilder::CreateImage(name, parent, sprite, color);
  Place(*image.rectTransform(), anchor, position, size);
  // Without a sprite there is nothing to slice, and the image stays a rectangle in the given
  // colour. The test also keeps a null sprite from matching a null panel below.
  if (sprite != nullptr) {
    image.SetType(UiImage::Type::Sliced);
    // The choice compares pointers, not names: only this value's own panel sprite gets the 60
    // border, and any other sprite gets 32.
    const float border = sprite == panel ? 60.0f : 32.0f;
    image.SetBorder({border, border, border, border});
  }
  return image;
}

UiImage& MenuArt::Icon(const std::string& name, engine::Transform& parent,
                       const engine::Sprite* sprite, Vector2 anchor, Vector2 position,
                       float size) const {
  UiImage& image = engine::UiBuilder::CreateImage(name, parent, sprite);
  Place(*image.rectTransform(), anchor, position, {size, size});
  image.SetPreserveAspect(true);
  // An icon usually lies on top of a button; taking no raycasts, it lets the press reach the
  // button underneath.
  image.SetRaycastTarget(false);
  return image;
}

engine::UiText& MenuArt::Text(const std::string& name, engine::Transform& parent, std::string text,
                              float fontSize, Vector2 anchor, Vector2 position, Vector2 size,
                              Color color, bool bold) const {
  engine::UiText& label = engine::UiBuilder::CreateText(name, parent, std::move(text), fontSize,
                                                        bold ? boldFont : font);
  Place(*label.rectTransform(), anchor, position, size);
  label.SetColor(color);
  return label;
}

engine::Button& MenuArt::Button(const std::string& name, engine::Transform& parent,
                                const engine::Sprite* face, const std::string& label,
                                const engine::Sprite* icon, Vector2 anchor, Vector2 position,
                                Vector2 size, float fontSize) const {
  engine::Button& button =
      engine::UiBuilder::CreateButton(name, parent, label, face, boldFont, fontSize);
  Place(*button.rectTransform(), anchor, position, size);
  // Relies on CreateButton putting the face's UiImage on the button's own object, not on a child.
  auto* image = button.gameObject().GetComponent<UiImage>();
  if (face != nullptr) {
    image->SetType(UiImage::Type::Sliced);
    image->SetBorder({56, 52, 56, 36});
  }
  // The caption is child 0. The icon is added further down, after it, which keeps this index valid
  // here and later in Caption.
  auto* caption =
      button.gameObject().transform().GetChild(0)->gameObject().GetComponent<engine::UiText>();
  caption->SetColor(Color::White());
  caption->SetOutline({3.0f, Color::FromHex(0x1d3557, 0.6f)});
  // The caption sits on the face, above the button's lower lip, right of the icon.
  const float iconRoom = icon != nullptr ? size.y * 0.55f : 0.0f;
  // The left inset grows with the icon: a button 160 high reserves 160 * 0.55 = 88, giving 16 + 88
  // = 104, against 16 without an icon.
  caption->rectTransform()->StretchToParent(16 + iconRoom, 16, 16, 0);
  if (icon != nullptr) {
    // Sized from the button's height alone, so a wider button keeps the same icon.
    Icon("Icon", button.gameObject().transform(), icon, {0, 0.5f}, {size.y * 0.55f, 6},
         size.y * 0.55f);
  }
  return button;
}

// The lookup is unchecked: the button's first child must exist and carry a UiText, as it does for
// buttons made by Button.
engine::UiText& MenuArt::Caption(engine::Button& button) {
  return *button.gameObject().transform().GetChild(0)->gameObject().GetComponent<engine::UiText>();
}

void MenuArt::ShowNumber(engine::UiText& text, int number, float fullSize,
                         std::size_t fullSizeDigits) {
  const std::string digits = std::to_string(number);
  // Never below fullSizeDigits, so short numbers are not enlarged. With fullSize 60 and 3 digits,
  // 7 stays at 60 * 3 / 3 = 60 and 1234 drops to 60 * 3 / 4 = 45. A minus sign counts as a digit.
  // The string has at least one character, so the division below is never by zero.
  const std::size_t shown = std::max(digits.size(), fullSizeDigits);
  text.SetWrap(false);
  text.SetFontSize(fullSize * static_cast<float>(fullSizeDigits) / static_cast<float>(shown));
  text.SetText(digits);
}

engine::Button& MenuArt::RoundButton(const std::string& name, engine::Transform& parent,
                                     const engine::Sprite* icon, Vector2 anchor, Vector2 position,
                                     float size) const {
  // Unlike Button, this passes an empty caption and leaves the face unsliced. The icon takes 55%
  // of the side, so a size of 160 gives an icon of 88.
  engine::Button& button = engine::UiBuilder::CreateButton(name, parent, "", buttonRound);
  Place(*button.rectTransform(), anchor, position, {size, size});
  Icon("Icon", button.gameObject().transform(), icon, {0.5f, 0.5f}, {0, 6}, size * 0.55f);
  return button;
}

}  // namespace game
