/*
 * Drives an input field through injected taps, text and keys and checks what it stores, shows and
 * reports. The fixture builds a panel with a text label and a placeholder, then records value
 * changes and submits in two lists as the callbacks fire. The helpers inject input and run a
 * frame, so the effect can be checked on return; a test must focus the field before typing.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/KeyCode.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiText.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using engine::InputField;
using engine::KeyCode;

class Field : public uitest::UiScene {
 protected:
  Field() {
    auto& o = Panel("phone", {100, 100, 600, 120}).gameObject();
    field = &o.AddComponent<InputField>();
    shown = &engine::UiBuilder::CreateText("Text", o.transform(), "");
    hint = &engine::UiBuilder::CreateText("Placeholder", o.transform(), "Phone number");
    field->SetTextComponent(shown);
    field->SetPlaceholder(hint);
    // The callbacks capture the fixture, so the lists hold the reported values in order and a test
    // can compare the whole history at once.
    field->onValueChanged.Add([this](const std::string& t) { changes.push_back(t); });
    field->onSubmit.Add([this](const std::string& t) { submitted.push_back(t); });
  }

  void Focus() { Tap({200, 150}); }
  void Type(const std::string& text) {
    input.InjectText(text);
    Frame();
  }
  void Key(KeyCode key) {
    input.InjectKeyDown(key);
    Frame();
  }

  InputField* field = nullptr;
  engine::UiText* shown = nullptr;
  engine::UiText* hint = nullptr;
  std::vector<std::string> changes;
  std::vector<std::string> submitted;
};

TEST_F(Field, FocusOpensTextInputAndAPressElsewhereClosesIt) {
  EXPECT_FALSE(input.textInputActive());
  Type("lost");  // nothing is focused: no field takes it
  EXPECT_EQ(field->text(), "");
  Focus();
  EXPECT_TRUE(field->isFocused());
  EXPECT_TRUE(input.textInputActive());
  Press({900, 1500});
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(input.textInputActive());
  Release({900, 1500});

  Focus();
  field->gameObject().SetActive(false);
  Frame();
  EXPECT_FALSE(input.textInputActive()) << "a field that goes away ends the edit";
}

TEST_F(Field, BackspaceRemovesOneCodePointOfMultiByteText) {
  Focus();
  Type("开始游戏");
  EXPECT_EQ(field->text(), "开始游戏");
  EXPECT_FALSE(hint->enabled());
  Key(KeyCode::Backspace);
  EXPECT_EQ(field->text(), "开始游");
  Type("a😀");
  Key(KeyCode::Backspace);
  EXPECT_EQ(field->text(), "开始游a");
  // Only four characters are left, so the fifth press meets an empty field; the list below ends
  // with a single empty string, which shows that this press reports no change.
  for (int i = 0; i < 5; ++i) {
    Key(KeyCode::Backspace);
  }
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(hint->enabled());
  EXPECT_EQ(changes, (std::vector<std::string>{"开始游戏", "开始游", "开始游a😀", "开始游a",
                                               "开始游", "开始", "开", ""}));
}

TEST_F(Field, ContentTypesFilterAndMask) {
  struct Case {
    InputField::ContentType type;
    int limit;
    std::string typed;
    std::string text;
    std::string shown;
  };
  // Filtering comes before the limit: the Pin row drops x from 12x3456 and then keeps 1234, where
  // cutting to four first would leave 123. A limit of 0 means no limit, and the full-width ３ is
  // not taken as a digit.
  const std::vector<Case> cases = {
      {InputField::ContentType::Standard, 0, "Hi 你好\n\t!", "Hi 你好!", "Hi 你好!"},
      {InputField::ContentType::DigitsOnly, 0, " 65-812 ab３4", "658124", "658124"},
      {InputField::ContentType::Pin, 4, "12x3456", "1234", "****"},
      {InputField::ContentType::Password, 3, "开始游戏", "开始游", "***"},
  };
  for (const Case& c : cases) {
    field->SetTextWithoutNotify("");
    field->SetContentType(c.type);
    field->SetCharacterLimit(c.limit);
    Focus();
    Type(c.typed);
    EXPECT_EQ(field->text(), c.text) << c.typed;
    EXPECT_EQ(shown->text(), c.shown) << c.typed;
  }
  // Switching to digits filters what is there.
  field->SetContentType(InputField::ContentType::Standard);
  field->SetCharacterLimit(0);
  field->SetText("a1b2");
  field->SetContentType(InputField::ContentType::DigitsOnly);
  EXPECT_EQ(field->text(), "12");
}

TEST_F(Field, EnterSubmitsAndEndsTheEdit) {
  Focus();
  Type("812 ");
  Key(KeyCode::Return);
  EXPECT_EQ(submitted, (std::vector<std::string>{"812 "}));
  EXPECT_FALSE(input.textInputActive());
  // The silent setter still refreshes the label, yet the change list keeps only the typed entry.
  field->SetTextWithoutNotify("99");
  EXPECT_EQ(changes, (std::vector<std::string>{"812 "}));
  EXPECT_EQ(shown->text(), "99");
}

}  // namespace
