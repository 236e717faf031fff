/*
 * Checks that a label's font, outline and color and an image's sprite follow the language. The
 * fixture puts one LocaleText and one LocaleImage on a canvas and hooks both to a GameEvent
 * through a listener. Setting the language on the service and raising the event are two separate
 * steps, in that order; the second test leaves out the raise and relies on the objects being shown
 * again.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/GameEventListener.h"
#include "game/ui/localization/LocaleImage.h"
#include "game/ui/localization/LocaleText.h"
#include "tests/game/ui/localization/LocaleUiWorld.h"

namespace {

using game::LocaleImage;
using game::LocaleText;
using game::TextMaterial;

class LocaleComponentsCase : public testing_support::LocaleUiWorld {
 protected:
  LocaleComponentsCase() {
    EXPECT_TRUE(fonts.Load().ok);
    engine.Provide(&fonts);
    engine::Canvas& canvas = engine::UiBuilder::CreateCanvas(engine.scene(), "Canvas");
    // The batch lives until the constructor ends, so the fonts, materials and sprites are assigned
    // and the listener is wired before it closes.
    engine::Scene::Batch batch(engine.scene());
    label = &engine::UiBuilder::CreateText("Title", canvas.transform(), "Settings");
    text = &label->gameObject().AddComponent<LocaleText>();
    text->englishFontAsset = fonts.Get(engine::FontRole::Latin, true);
    // An outline of width 4 here against an empty one for Chinese gives the tests a value that
    // tells which material was applied.
    text->englishAtlasMaterial =
        TextMaterial{engine::Color::White(), {4.0f, engine::Color::Black()}};
    text->chineseFontAsset = fonts.Get(engine::FontRole::Chinese, true);
    text->chineseAtlasMaterial = TextMaterial{engine::Color::FromHex(0xffd23f), {}};

    picture = &engine::UiBuilder::CreateImage("Logo", canvas.transform());
    image = &picture->gameObject().AddComponent<LocaleImage>();
    image->enSprite = &Sprite("en");
    image->zhCNSprite = &Sprite("zh_cn");
    image->zhTWSprite = &Sprite("zh_tw");

    // The scene's wiring: the locale-changed channel refreshes both.
    game::GameEventListener& listener =
        engine.scene().CreateObject("Locale listener").AddComponent<game::GameEventListener>();
    // Channel() has already put a journal listener on this event, so a raise reaches that listener
    // as well as this one.
    listener.SetGameEvent(&updateLocaleEvent);
    listener.GetResponse().Add(text, &LocaleText::UpdateLocalization);
    listener.GetResponse().Add(image, &LocaleImage::UpdateLocalization);
  }

  const engine::Sprite& Sprite(const std::string& name) {
    return engine.assets().Create<engine::Sprite>(name, nullptr, engine::RectInt{0, 0, 1, 1}, 1.0f);
  }

  engine::FontRegistry fonts;
  // Member initializers run before the constructor body, so the event exists by the time the body
  // hands it to the listener.
  game::GameEvent& updateLocaleEvent = Channel("updateLocaleEvent");
  engine::UiText* label = nullptr;
  LocaleText* text = nullptr;
  engine::UiImage* picture = nullptr;
  LocaleImage* image = nullptr;
};

TEST_F(LocaleComponentsCase, EachLanguageGetsItsFontAndPictureOnTheLocaleChannel) {
  struct Case {
    const char* code;
    const char* shownCode;  // what the service settles on
    bool chinese;
    const char* sprite;
  };
  // Neighboring cases alternate between Chinese and English results, so a component that ignored
  // the event would keep the previous font and sprite and fail. FR has no table and no code, hence
  // the English expectations.
  const Case cases[] = {
      {"ZH_TW", "ZH_TW", true, "zh_tw"},
      {"EN", "EN", false, "en"},
      {"ZH_CN", "ZH_CN", true, "zh_cn"},
      {"FR", "EN", false, "en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Service().SetLocalization(c.code);
    ASSERT_EQ(Service().Localization(), c.shownCode);
    updateLocaleEvent.Raise();
    EXPECT_EQ(label->font(),
              fonts.Get(c.chinese ? engine::FontRole::Chinese : engine::FontRole::Latin, true));
    EXPECT_EQ(label->outline().width, c.chinese ? 0.0f : 4.0f);
    EXPECT_EQ(label->color(),
              c.chinese ? engine::Color::FromHex(0xffd23f) : engine::Color::White());
    ASSERT_NE(picture->sprite(), nullptr);
    EXPECT_EQ(picture->sprite()->name(), c.sprite);
  }
}

TEST_F(LocaleComponentsCase, ShownAgainTheyCatchUpWithAChangeMadeWhileHidden) {
  Service().SetLocalization("EN");
  // Puts both components in their English state first, so the Chinese font and the zh_tw sprite
  // expected at the end cannot be left over from setup.
  updateLocaleEvent.Raise();
  label->gameObject().SetActive(false);
  picture->gameObject().SetActive(false);
  // A change that raised no channel, the settings menu's toggles being hidden with it.
  Service().SetLocalization("ZH_TW");

  // No event is raised from here on; activation alone has to bring the font and sprite up to date.
  label->gameObject().SetActive(true);
  picture->gameObject().SetActive(true);
  EXPECT_EQ(label->font(), fonts.Get(engine::FontRole::Chinese, true));
  EXPECT_EQ(picture->sprite()->name(), "zh_tw");
}

}  // namespace
