/*
 * Checks components that write localized text into a label: UILocalization shows the text of one
 * key, UILocalizationKeys fills a format with the texts of several. A test adds the component,
 * sets its fields and then runs a frame, in which the component starts, finds its label and writes
 * to it. From then on SetLocalization rewrites the label through the service's notification, with
 * no further frame needed.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiText.h"
#include "game/ui/localization/LocalizationService.h"
#include "game/ui/localization/UILocalization.h"
#include "game/ui/localization/UILocalizationKeys.h"
#include "tests/game/ui/localization/LocaleUiWorld.h"

namespace {

using game::TextType;
using game::UILocalization;
using game::UILocalizationKeys;

class UILocalizationCase : public testing_support::LocaleUiWorld {
 protected:
  UILocalizationCase() { canvas = &engine::UiBuilder::CreateCanvas(engine.scene(), "Canvas"); }

  // Returns the component before its first frame, so a caller can still set further fields. The
  // label starts empty, which means that text seen later was written by the component.
  template <class T>
  T& Localized(const std::string& key, engine::UiText** text = nullptr) {
    engine::UiText& label = engine::UiBuilder::CreateText(key, canvas->transform(), "");
    if (text != nullptr) {
      *text = &label;
    }
    T& component = label.gameObject().AddComponent<T>();
    component.Key = key;
    return component;
  }

  engine::Canvas* canvas = nullptr;
};

TEST_F(UILocalizationCase, ShowsTheKeysTextWithLineBreaksAndFollowsEveryLanguageChange) {
  Service().SetLocalization("EN");
  engine::UiText* twoLines = nullptr;
  engine::UiText* missing = nullptr;
  Localized<UILocalization>("Two Lines", &twoLines);
  Localized<UILocalization>("Nowhere", &missing);
  Frame();
  EXPECT_EQ(twoLines->text(), "first\nsecond");
  EXPECT_EQ(Service().GetTextByKey("Two Lines"), "first\\nsecond") << "the table keeps it written";
  EXPECT_EQ(missing->text(), "[ERROR KEY Nowhere]");

  Service().SetLocalization("ZH_TW");
  EXPECT_EQ(twoLines->text(), "第一\n第二") << "rewritten by the service's notification";
  Service().SetLocalization("ZH_CN");
  EXPECT_EQ(twoLines->text(), "第一\n第二");
  Service().SetLocalization("EN");
  EXPECT_EQ(twoLines->text(), "first\nsecond");
}

TEST_F(UILocalizationCase, AnObjectWithoutATextIsLeftAloneAndADestroyedOneIsForgotten) {
  engine::GameObject& bare = engine.scene().CreateObject("Bare");
  UILocalization& noText = bare.AddComponent<UILocalization>();
  noText.Key = "Hello";
  engine::UiText* text = nullptr;
  UILocalization& doomed = Localized<UILocalization>("Hello", &text);
  EXPECT_FALSE(doomed.IsHasTextObject()) << "created when the component starts";
  Frame();
  // The bare object must get through its start, and later a language change, without a label to
  // write to.
  EXPECT_EQ(noText.GetTextType(), TextType::None);
  EXPECT_EQ(doomed.GetTextType(), TextType::UiText);
  EXPECT_EQ(text->text(), "Hello");

  // The frame that follows lets the destruction be carried out before the language changes.
  engine.scene().Destroy(doomed.gameObject());
  Frame();
  // A notification reaching the destroyed label would read freed memory.
  Service().SetLocalization("ZH_CN");
  EXPECT_EQ(noText.GetTextType(), TextType::None);
}

TEST_F(UILocalizationCase, KeysFillTheFormatsPlaceholdersWithTheirTexts) {
  Service().SetLocalization("EN");
  engine::UiText* text = nullptr;
  // Here Key is itself the format and is not looked up in the table. Keys[0] fills both {0} places
  // and Keys[1] fills {1}, with written-out line breaks converted in the inserted text.
  UILocalizationKeys& keys = Localized<UILocalizationKeys>("{0} / {1} / {0}", &text);
  keys.Keys = {"Hello", "Two Lines"};
  Frame();
  EXPECT_EQ(text->text(), "Hello / first\nsecond / Hello");
  Service().SetLocalization("ZH_TW");
  EXPECT_EQ(text->text(), "哈囉 / 第一\n第二 / 哈囉");
}

TEST_F(UILocalizationCase, PlaceholdersAreCountedOnceAndKeysResizedToThem) {
  // No label and no frame are needed, as the two methods are called directly and work on the Key
  // and Keys fields.
  UILocalizationKeys& keys = engine.scene().CreateObject("Keys").AddComponent<UILocalizationKeys>();
  struct Case {
    std::string format;
    std::vector<std::string> before;
    std::vector<std::string> placeholders;
    std::vector<std::string> after;
  };
  // Placeholders are listed by first appearance, so "{1} before {0}" gives {1} first. Their count
  // sets the size of Keys: surplus entries are dropped from the end, missing ones are added empty,
  // and the rest keep their positions. A two-digit number such as {10} is not counted.
  const std::vector<Case> cases = {
      {"{0} and {1}, again {0}", {"a", "b", "c"}, {"{0}", "{1}"}, {"a", "b"}},
      {"{1} before {0}", {"a"}, {"{1}", "{0}"}, {"a", ""}},
      {"{10} {x} {} {2", {"a"}, {}, {}},
      {"", {"a"}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    keys.Key = c.format;
    // Refilled on each pass because CreateLocalKeys resizes Keys in place.
    keys.Keys = c.before;
    EXPECT_EQ(keys.GetParceKeys(), c.placeholders);
    keys.CreateLocalKeys();
    EXPECT_EQ(keys.Keys, c.after);
  }
}

}  // namespace
