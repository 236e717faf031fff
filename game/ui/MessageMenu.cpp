/*
 * Shows a caller's text in a panel and lets one flag decide whether the player can dismiss it.
 * Build creates the tree once, keeps pointers to the label and the button, and leaves the box
 * hidden; each later open replaces the text and sets the flag again.
 */
#include "game/ui/MessageMenu.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/ui/MenuArt.h"
#include "game/ui/localization/UILocalization.h"

namespace game {

void MessageMenu::OpenMenu(std::string_view message, bool canClose) {
  // The inherited overload without arguments does the actual opening, so the box opens even when
  // the label or the button is missing.
  OpenMenu();
  if (messageText != nullptr) {
    messageText->SetText(std::string(message));
  } else {
    engine::Log::Warning("Message box without a text label: " + std::string(message));
  }
  if (closeButton != nullptr) {
    closeButton->gameObject().SetActive(canClose);
  }
  // A box without its close button stays, whatever key is pressed: "Not Up To Date" must not
  // let the player play on with an outdated build.
  canCloseWithAndroidBackButton = canClose;
}

MessageMenu& MessageMenu::Build(engine::Transform& canvas, const MenuArt& art) {
  MessageMenu& menu = MenuArt::CreateMenu<MessageMenu>("MessageMenu", canvas);
  engine::Transform& root = menu.gameObject().transform();
  engine::UiImage& veil =
      engine::UiBuilder::CreateImage("Veil", root, nullptr, engine::Color::FromHex(0x0b1020, 0.6f));
  veil.rectTransform()->StretchToParent();
  engine::UiImage& panel = art.Panel("Panel", root, art.panel, {0.5f, 0.5f}, {0, 0}, {860, 660});
  // Around the panel's centre the text spans -90 to 270 and the button below spans -280 to -120,
  // which leaves 30 units between them.
  menu.messageText = &art.Text("MessageText", panel.transform(), "", 52, {0.5f, 0.5f}, {0, 90},
                               {720, 360}, MenuArt::INK, false);
  menu.messageText->SetWrap(true);
  engine::Button& close = art.Button("CloseButton", panel.transform(), art.buttonPrimary, "",
                                     nullptr, {0.5f, 0}, {0, 130}, {420, 160}, 60);
  // The menu is captured by reference; the button sits in that menu's own tree.
  close.onClick.Add([&menu] { menu.CloseMenu(); });
  menu.closeButton = &close;
  UILocalization::Attach(MenuArt::Caption(close), "OK");
  menu.gameObject().SetActive(false);
  return menu;
}

}  // namespace game
