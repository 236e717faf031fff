/*
 * Builds the settings panel in code and applies the language picked in it. Build lays out the tree
 * with the help of Builder, which fetches sprites and fonts and collects the localized labels, and
 * then hands the menu pointers to the parts it needs later. A language code serves as the toggle's
 * object name and as the value passed on by a press, which is how Init can find the toggle to
 * mark. A press runs from the toggle's callback into OnLocaleButtonPress, which updates the
 * service and the store before it raises the event.
 */
#include "game/ui/SettingsMenu.h"

#include <array>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiText.h"
#include "game/core/GameEvent.h"
#include "game/data/PlayerPrefSO.h"
#include "game/ui/SoundButton.h"
#include "game/ui/localization/LocaleText.h"
#include "game/ui/localization/LocalizationService.h"
#include "game/ui/localization/UILocalization.h"

namespace game {

// The marking reads the service's current language, so a stored language has to be applied to the
// service before this runs to be shown here.
void SettingsMenu::Init() {
  Menu::Init();
  UpdateLocaleButton();
}

void SettingsMenu::CloseMenu() {
  Menu::CloseMenu();
}

// Compares each toggle's object name with the current code. Renaming a toggle's object breaks the
// match, and a code that no toggle carries leaves them all off. A notifying setter would run
// OnLocaleButtonPress, storing the language and raising the event again.
void SettingsMenu::UpdateLocaleButton() {
  LocalizationService* service = LocalizationService::Instance();
  // Without a service the default language is marked.
  const std::string current = service != nullptr
                                  ? service->Localization()
                                  : std::string(LocalizationService::DefaultLocalizationName);
  for (engine::Toggle* toggle : localeButtons) {
    if (toggle != nullptr) {
      // Without notifying: marking a toggle is not a press.
      toggle->SetIsOnWithoutNotify(toggle->gameObject().name() == current);
    }
  }
}

// The event comes last, so its listeners already find the new language in the service and the
// store. Each of the three targets may be null on its own: without a store the language still
// switches for this run, and only the saving is lost.
void SettingsMenu::OnLocaleButtonPress(std::string_view languageCode) {
  if (LocalizationService* service = LocalizationService::Instance()) {
    service->SetLocalization(languageCode);
  }
  if (playerPrefSO != nullptr) {
    playerPrefSO->SetLanguage(languageCode);
  } else {
    engine::Log::Error("SettingsMenu: no preference store, the language " +
                       std::string(languageCode) + " is not kept for the next start");
  }
  if (updateLocaleEvent != nullptr) {
    updateLocaleEvent->Raise();
  }
}

void SettingsMenu::OnAccountButtonClick() {
  OpenAnotherMenu(accountMenuID);
}

namespace {

using engine::Color;
using engine::FontRole;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Transform;
using engine::UiBuilder;
using engine::UiImage;
using engine::UiText;

// This menu's own shade, distinct from MenuArt::INK, which is 0x2b2d4a.
constexpr Color INK = Color::FromHex(0x2b2840);
constexpr Color SECTION_INK = Color::FromHex(0x7a6248);
constexpr float PANEL_WIDTH = 860.0f;
// Must cover the lowest row: the account button starts at 960 and is 160 high, ending at 1120,
// which leaves 70 below it.
constexpr float PANEL_HEIGHT = 1190.0f;

struct LanguageChoice {
  const char* code;
  const char* name;  // in its own language, whatever the current one
  FontRole font;
};
// One row per entry. The layout in Build is sized for three: a fourth would start at 280 + 450 =
// 730 and end at 854, running into the sound row at 780.
constexpr std::array<LanguageChoice, 3> LANGUAGES{{{"EN", "English", FontRole::Latin},
                                                   {"ZH_CN", "简体中文", FontRole::Chinese},
                                                   {"ZH_TW", "繁體中文", FontRole::Chinese}}};

// Lives only during one Build call, since it keeps a reference to the caller's parts instead of a
// copy.
class Builder {
 public:
  explicit Builder(const SettingsMenu::Parts& parts) : parts_(parts) {}

  const engine::Sprite* Sprite(const char* name) const {
    return parts_.sprites != nullptr
               ? parts_.sprites->Load(std::string("sprites/ui/") + name + ".svg",
                                      parts_.canvasScale)
               : nullptr;
  }
  const engine::Font* Font(FontRole role, bool bold) const {
    return parts_.fonts != nullptr ? parts_.fonts->Get(role, bold) : nullptr;
  }

  // The sprite is set even when null, but the sliced type and border only go with a real one.
  static void Slice(UiImage& image, const engine::Sprite* sprite, UiImage::Border border) {
    image.SetSprite(sprite);
    if (sprite != nullptr) {
      image.SetType(UiImage::Type::Sliced);
      image.SetBorder(border);
    }
  }

  // A label showing a table key in the current language's font.
  UiText& LocalizedLabel(const char* name, Transform& parent, const char* key, float size,
                         bool bold, Color color, TextAnchor alignment) {
    UiText& text = UiBuilder::CreateText(name, parent, "", size, Font(FontRole::Latin, bold));
    text.SetColor(color);
    text.SetAlignment(alignment);
    text.SetWrap(false);
    // The component holds the table key, while the label itself starts out empty and in the Latin
    // font.
    text.gameObject().AddComponent<UILocalization>().Key = key;
    LocaleText& locale = text.gameObject().AddComponent<LocaleText>();
    locale.label = &text;
    // Both fonts are handed over now, so that a later language switch can change the label's
    // script without access to the font registry.
    locale.englishFontAsset = Font(FontRole::Latin, bold);
    locale.chineseFontAsset = Font(FontRole::Chinese, bold);
    localeTexts_.push_back(&locale);
    return text;
  }

  const std::vector<LocaleText*>& localeTexts() const { return localeTexts_; }

 private:
  const SettingsMenu::Parts& parts_;
  std::vector<LocaleText*> localeTexts_;
};

}  // namespace

SettingsMenu& SettingsMenu::Build(engine::Transform& parent, const Parts& parts) {
  // Held until the function returns, so it spans the creation of the whole tree.
  engine::Scene::Batch batch(parent.gameObject().scene());
  Builder b(parts);

  RectTransform& root = UiBuilder::CreateElement("SettingsMenu", parent);
  root.StretchToParent();
  SettingsMenu& menu = root.gameObject().AddComponent<SettingsMenu>();

  // The dimmed backdrop takes the touches meant for the menus underneath.
  UiImage& dim =
      UiBuilder::CreateImage("Dim", root.transform(), nullptr, Color::FromHex(0x14122a, 0.62f));
  dim.rectTransform()->StretchToParent();

  UiImage& panel = UiBuilder::CreateImage("Panel", root.transform(), nullptr, Color::White());
  panel.rectTransform()->SetSizeDelta({PANEL_WIDTH, PANEL_HEIGHT});
  Builder::Slice(panel, b.Sprite("panel"), {60, 72, 60, 60});
  Transform& face = panel.transform();

  UiText& title =
      b.LocalizedLabel("Title", face, "Settings", 76, true, INK, TextAnchor::MiddleCenter);
  // Offset 120 and width 860 - 240 = 620 leave 120 on either side, which centres the title.
  title.rectTransform()->PlaceFromTopLeft(120, 52, PANEL_WIDTH - 240, 110);

  engine::Button& close =
      UiBuilder::CreateButton("SettingsCloseButton", face, "", b.Sprite("button_round"));
  // The centre lies 44 inside the panel's corner and half the button is 70, so it sticks out 26
  // past both edges.
  close.rectTransform()->Place({1, 1}, {0.5f, 0.5f}, {-44, -44}, {140, 140});
  // Child 0 is the caption, which exists even for an empty label. It is hidden because the icon
  // takes its place.
  close.transform().GetChild(0)->gameObject().SetActive(false);
  UiImage& closeIcon =
      UiBuilder::CreateImage("Icon", close.transform(), b.Sprite("icon_close"), INK);
  closeIcon.rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 5}, {70, 70});
  closeIcon.SetPreserveAspect(true);
  closeIcon.SetRaycastTarget(false);
  close.onClick.Add([&menu] { menu.CloseMenu(); });

  UiText& languageLabel = b.LocalizedLabel("LanguageLabel", face, "Language", 50, true, SECTION_INK,
                                           TextAnchor::MiddleCenter);
  languageLabel.rectTransform()->PlaceFromTopLeft(100, 190, PANEL_WIDTH - 200, 70);

  RectTransform& toggles = UiBuilder::CreateElement("LanguageToggles", face);
  toggles.PlaceFromTopLeft(100, 280, PANEL_WIDTH - 200, 3 * 150);
  engine::ToggleGroup& group = toggles.gameObject().AddComponent<engine::ToggleGroup>();
  const engine::Sprite* inactiveTab = b.Sprite("tab_inactive");
  const engine::Sprite* activeTab = b.Sprite("tab_active");
  float top = 0;
  for (const LanguageChoice& language : LANGUAGES) {
    // The object name must be the language code, because UpdateLocaleButton compares against it.
    UiImage& background = UiBuilder::CreateImage(language.code, toggles.transform());
    Builder::Slice(background, inactiveTab, {34, 34, 34, 34});
    // Rows are 124 high and 150 apart, a gap of 26: they start at 0, 150 and 300, and the last
    // ends at 424, within the 450 of the container.
    background.rectTransform()->PlaceFromTopLeft(0, top, PANEL_WIDTH - 200, 124);
    UiImage& selected = UiBuilder::CreateImage("Selected", background.transform());
    Builder::Slice(selected, activeTab, {34, 34, 34, 34});
    selected.rectTransform()->StretchToParent();
    // The overlay covers the whole row, so it must let presses through to the background, which
    // carries the toggle.
    selected.SetRaycastTarget(false);
    UiText& name = UiBuilder::CreateText("Label", background.transform(), language.name, 52,
                                         b.Font(language.font, true));
    name.SetColor(INK);
    name.SetWrap(false);

    engine::Toggle& toggle = background.gameObject().AddComponent<engine::Toggle>();
    // The overlay becomes the toggle's graphic, on top of the inactive tab that stays in place
    // beneath it.
    toggle.SetGraphic(&selected);
    toggle.SetGroup(&group);
    // The callback owns a copy of the code and so does not depend on the loop variable.
    const std::string code = language.code;
    toggle.onValueChanged.Add([&menu, code](bool isOn) {
      // The toggle that goes off in the same press is not a choice.
      if (isOn) {
        menu.OnLocaleButtonPress(code);
      }
    });
    menu.localeButtons.push_back(&toggle);
    top += 150;
  }

  UiText& soundLabel =
      b.LocalizedLabel("SoundLabel", face, "Sound", 56, true, INK, TextAnchor::MiddleLeft);
  soundLabel.rectTransform()->PlaceFromTopLeft(130, 780, 420, 160);
  SoundButton& sound = SoundButton::Build(
      face, {b.Sprite("button_round"), b.Sprite("icon_sound_on"), b.Sprite("icon_sound_off")});
  // The left edge is 860 - 130 - 160 = 570, so the switch ends 130 from the right side, matching
  // the label's 130 on the left. The account row repeats this.
  sound.gameObject().GetComponent<RectTransform>()->PlaceFromTopLeft(PANEL_WIDTH - 130 - 160, 780,
                                                                     160, 160);
  menu.soundButton = &sound;

  UiText& accountLabel =
      b.LocalizedLabel("AccountLabel", face, "Account", 56, true, INK, TextAnchor::MiddleLeft);
  accountLabel.rectTransform()->PlaceFromTopLeft(130, 960, 420, 160);
  engine::Button& account =
      UiBuilder::CreateButton("SettingsAccountButton", face, "", b.Sprite("button_round"));
  account.rectTransform()->PlaceFromTopLeft(PANEL_WIDTH - 130 - 160, 960, 160, 160);
  account.transform().GetChild(0)->gameObject().SetActive(false);
  UiImage& accountIcon =
      UiBuilder::CreateImage("Icon", account.transform(), b.Sprite("icon_account"));
  accountIcon.rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 6}, {88, 88});
  accountIcon.SetPreserveAspect(true);
  accountIcon.SetRaycastTarget(false);
  account.onClick.Add([&menu] { menu.OnAccountButtonClick(); });
  // Copied after the last LocalizedLabel call; a label created below this line would be missing
  // from the list and keep its old font after a language change.
  menu.localeTexts = b.localeTexts();
  return menu;
}

}  // namespace game
