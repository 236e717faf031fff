/*
 * Tests the settings menu in two fixtures, first by calling its objects directly and then through
 * the screen. The first builds the menu, wires it to the preferences and three event channels, and
 * lets a menu manager initialise and open it. A language toggle must then reach the localization
 * service, the stored preference, the title text and the journal of raised events together. The
 * second fixture adds rendering, input and the packaged tables, so real presses change the
 * language and each label is measured against its rectangle.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/core/StringVariable.h"
#include "game/scene/MenuBuilder.h"
#include "game/ui/MenuManager.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/SoundButton.h"
#include "game/ui/localization/LocalizationService.h"
#include "game/ui/localization/UILocalization.h"
#include "tests/game/ui/localization/LocaleUiWorld.h"

namespace {

using game::SettingsMenu;

class SettingsMenuCase : public testing_support::LocaleUiWorld {
 protected:
  // Builds the menu on a canvas, gives it to the manager (which hides it and calls Init) and
  // opens it.
  void BuildMenu(SettingsMenu::Parts parts) {
    canvas = &engine::UiBuilder::CreateCanvas(engine.scene(), "Canvas");
    menu = &SettingsMenu::Build(canvas->transform(), parts);
    // Wiring and the id come before the manager runs: Init marks the toggles, and OpenMenu is
    // given the same string that the id holds.
    game::MenuBuilder::WireSettingsMenu(*menu, prefs, &updateLocaleEvent, &sfx, &bgm);
    menu->id = &engine.assets().Create<game::StringVariable>("settingsMenuID");
    menu->id->Value = "SettingsMenu";
    manager = &engine.scene().CreateObject("MenuManager").AddComponent<game::MenuManager>();
    manager->menus.push_back(menu);
    manager->Init();
    manager->OpenMenu("SettingsMenu");
    Frame();
  }

  // Finds a toggle by its object's name, which is the language code. ADD_FAILURE records the miss
  // but does not leave the function, so the first toggle is returned to satisfy the reference;
  // this needs a non-empty list.
  engine::Toggle& Toggle(const std::string& code) {
    for (engine::Toggle* toggle : menu->localeButtons) {
      if (toggle->gameObject().name() == code) {
        return *toggle;
      }
    }
    ADD_FAILURE() << "no toggle " << code;
    return *menu->localeButtons.front();
  }
  // Returns the codes of all toggles that are on, in menu order, so one comparison shows both that
  // the right one is on and that no second one is.
  std::vector<std::string> OnToggles() {
    std::vector<std::string> on;
    for (engine::Toggle* toggle : menu->localeButtons) {
      if (toggle->isOn()) {
        on.push_back(toggle->gameObject().name());
      }
    }
    return on;
  }
  engine::UiText& Title() {
    engine::GameObject* title = engine.scene().Find("Title");
    EXPECT_NE(title, nullptr);
    return *title->GetComponent<engine::UiText>();
  }

  // These initialisers run after the base constructor, so the engine and the journal that Channel
  // uses already exist. Each listener writes its channel's name to the journal when that channel
  // is raised.
  game::GameEvent& updateLocaleEvent = Channel("updateLocaleEvent");
  game::GameEvent& sfx = Channel("updateSfxVolumeEvent");
  game::GameEvent& bgm = Channel("updateBgmVolumeEvent");
  engine::Canvas* canvas = nullptr;
  SettingsMenu* menu = nullptr;
  game::MenuManager* manager = nullptr;
};

TEST_F(SettingsMenuCase, ChoosingALanguageSwitchesTheTextAndIsKeptForTheNextStart) {
  Service().SetLocalization("ZH_CN");
  BuildMenu({});
  ASSERT_EQ(menu->localeButtons.size(), 3u);
  EXPECT_EQ(OnToggles(), (std::vector<std::string>{"ZH_CN"})) << "marked in Init";
  EXPECT_EQ(Title().text(), "设置");
  // Building and opening may raise events too; clearing here leaves only what the toggle causes.
  journal.clear();

  Toggle("ZH_TW").SetIsOn(true);  // what a click does
  EXPECT_EQ(Service().Localization(), "ZH_TW");
  EXPECT_EQ(prefs->Language(), "ZH_TW");
  // The preferences keep their choice under "language", while the localization service stores its
  // own code under "localization".
  EXPECT_EQ(store->GetString("language"), "ZH_TW");
  EXPECT_EQ(Title().text(), "設定");
  EXPECT_EQ(journal, (std::vector<std::string>{"updateLocaleEvent"}))
      << "one raise, none for the toggle that went off";
  EXPECT_EQ(OnToggles(), (std::vector<std::string>{"ZH_TW"}));

  // The next start: the stored choice wins over the device language.
  device.SetLanguageOverride({"zh", "CN"});
  // Three sources now disagree: the service says EN, the device says Chinese for CN, and the store
  // says ZH_TW. Only reading the stored choice in ResetState can give the result expected below.
  Service().SetLocalization("EN");
  game::PlayerPrefSO& next = engine.assets().Create<game::PlayerPrefSO>("next start");
  next.Attach(*store, credentials);
  next.SetStartLanguage(&game::LocalizationService::ShowStartLanguage);
  next.ResetState();
  EXPECT_EQ(next.Language(), "ZH_TW");
  EXPECT_EQ(Service().Localization(), "ZH_TW");
}

// Reopening does not mark the toggles again, so after a change made elsewhere the menu still shows
// EN while the service stays on ZH_TW.
TEST_F(SettingsMenuCase, TheTogglesAreMarkedOnlyInInit) {
  Service().SetLocalization("EN");
  BuildMenu({});
  EXPECT_EQ(OnToggles(), (std::vector<std::string>{"EN"}));
  Service().SetLocalization("ZH_TW");  // changed elsewhere
  manager->CloseMenu("SettingsMenu");
  manager->OpenMenu("SettingsMenu");
  EXPECT_EQ(OnToggles(), (std::vector<std::string>{"EN"}));
  EXPECT_EQ(Service().Localization(), "ZH_TW") << "marking toggles is not a press";
}

TEST_F(SettingsMenuCase, TheCloseButtonClosesTheMenuAndTheSoundSwitchIsWired) {
  // Both volumes are set before the menu is built, so the switch starts as on and one press must
  // take both to 0.
  prefs->SetSfxVolume(1.0f);
  prefs->SetBgmVolume(1.0f);
  BuildMenu({});
  game::SoundButton* sound = menu->gameObject().GetComponentInChildren<game::SoundButton>();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->gameObject().name(), "SoundButton");
  EXPECT_TRUE(sound->onIcon->activeSelf());
  journal.clear();
  // This fixture has no UI system to route a press, so the button's click event is invoked
  // directly. The journal then fixes the order: effects first, music second.
  sound->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(prefs->SfxVolume(), 0.0f);
  EXPECT_EQ(prefs->BgmVolume(), 0.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"updateSfxVolumeEvent", "updateBgmVolumeEvent"}));

  engine::GameObject* close = engine.scene().Find("SettingsCloseButton");
  ASSERT_NE(close, nullptr);
  close->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_FALSE(menu->gameObject().activeSelf());
}

// The menu pressed through the screen in each language, saved as settings_<code>.png in the
// build folder for a look. Every label fits its rectangle.
class SettingsMenuScreenshot : public SettingsMenuCase {
 protected:
  static constexpr engine::ScreenSize SCREEN{540, 960};
  // The sprites are built from the textures, so textures must stay declared before sprites. The
  // body also points the service at the packaged tables, because the small ones written by the
  // base hold only three keys; the base destructor restores the earlier root.
  SettingsMenuScreenshot() : backend(SCREEN), input(engine), textures(engine), sprites(textures) {
    engine.SetScreenSize(SCREEN);
    render.SetClearColor(engine::Color::FromHex(0x6ec6f0));
    engine.AddSystem(render);
    ui = std::make_unique<engine::UiSystem>(engine);
    engine.Provide(&textures);
    EXPECT_TRUE(backend.Open(engine));
    EXPECT_TRUE(fonts.Load().ok);
    engine.Provide(&fonts);
    // The game's own tables.
    game::LocalizationService::SetAssetRoot(SKYLEAP_ASSET_DIR);
  }

  // A press and release at the centre of the named widget, a frame each.
  void Click(const std::string& name) {
    // Fails if the widget is missing or cannot be reached, so a covered button is not pressed by
    // mistake. ASSERT leaves only this helper, and the calling test goes on. For a widget at x 20
    // with width 100, the press lands at x 70.
    const auto widget = ui->FindWidget(name);
    ASSERT_TRUE(widget.has_value()) << name;
    ASSERT_TRUE(widget->reachable) << name;
    const engine::Vector2 centre{widget->rect.x + widget->rect.width / 2,
                                 widget->rect.y + widget->rect.height / 2};
    // Press and release each get their own step, so the input is seen as down in one frame and up
    // in the next.
    input.InjectPress(centre);
    backend.Step(engine);
    input.InjectRelease(centre);
    backend.Step(engine);
  }

  engine::HeadlessBackend backend;
  engine::Input input;
  engine::RenderSystem render;
  std::unique_ptr<engine::UiSystem> ui;
  engine::TextureCache textures;
  engine::UiSprites sprites;
  engine::FontRegistry fonts;
};

TEST_F(SettingsMenuScreenshot, EachLanguagePressedOnScreenFitsItsLabels) {
  SettingsMenu::Parts parts;
  parts.fonts = &fonts;
  parts.sprites = &sprites;
  Service().SetLocalization("ZH_TW");  // every press below changes the language
  // The scale is needed in the parts before BuildMenu creates the real canvas, so a second canvas
  // is made just to ask for it.
  engine::Canvas& probe = engine::UiBuilder::CreateCanvas(engine.scene(), "Probe");
  parts.canvasScale = probe.ScaleFor(SCREEN);
  BuildMenu(parts);
  for (const char* code : {"EN", "ZH_CN", "ZH_TW"}) {
    SCOPED_TRACE(code);
    Click(code);
    EXPECT_EQ(Service().Localization(), code);
    EXPECT_EQ(OnToggles(), (std::vector<std::string>{code}));
    EXPECT_TRUE(
        backend.SaveScreenshot(std::string(SKYLEAP_BINARY_DIR) + "/settings_" + code + ".png"));
    std::vector<engine::UiText*> texts;
    menu->gameObject().GetComponentsInChildren(texts);
    // The exact count keeps the loop below from passing over an empty or partial list; a label
    // added to the menu must be counted here.
    ASSERT_EQ(texts.size(), 7u);
    for (engine::UiText* text : texts) {
      SCOPED_TRACE(text->gameObject().name() + ": " + text->text());
      EXPECT_FALSE(text->text().starts_with("[ERROR KEY")) << "every key is in the table";
      // The half unit allows for rounding in text measurement: in a rectangle 100 wide, 100.4
      // passes and 100.6 fails.
      EXPECT_LE(text->renderedSize().x, text->rectTransform()->rect().width + 0.5f);
      EXPECT_LE(text->renderedSize().y, text->rectTransform()->rect().height + 0.5f);
    }
  }
  Click("SoundButton");
  EXPECT_EQ(prefs->SfxVolume(), 0.0f);
  backend.Step(engine);
  EXPECT_TRUE(backend.SaveScreenshot(std::string(SKYLEAP_BINARY_DIR) + "/settings_sound_off.png"));
  Click("SettingsCloseButton");
  EXPECT_FALSE(menu->gameObject().activeSelf());
}

}  // namespace
