/*
 * Checks that opening a message menu by its id puts the given text on screen and shows the close
 * button only when the last argument permits closing. The fixture builds the menu with its text
 * and button on a canvas and puts it in a manager's list before calling Init. The test then drives
 * everything through the manager and never calls the menu itself.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiText.h"
#include "game/core/StringVariable.h"
#include "game/ui/MenuManager.h"
#include "game/ui/MessageMenu.h"

namespace {

class MessageMenuTest : public ::testing::Test {
 protected:
  MessageMenuTest() {
    engine::Canvas& canvas = engine::UiBuilder::CreateCanvas(engine.scene(), "Canvas");
    engine::RectTransform& box =
        engine::UiBuilder::CreateElement("MessageMenu", canvas.transform());
    message = &box.gameObject().AddComponent<game::MessageMenu>();
    message->id = &engine.assets().Create<game::StringVariable>("messageMenuID");
    message->id->Value = "MessageMenu";
    message->messageText = &engine::UiBuilder::CreateText("Text", box.transform(), "");
    message->closeButton = &engine::UiBuilder::CreateButton("Close", box.transform(), "OK");
    manager = &engine.scene().CreateObject("MenuManager").AddComponent<game::MenuManager>();
    manager->menus.push_back(message);
    manager->Init();
  }

  bool CloseButtonShown() const { return message->closeButton->gameObject().activeSelf(); }

  engine::Engine engine;
  game::MessageMenu* message = nullptr;
  game::MenuManager* manager = nullptr;
};

TEST_F(MessageMenuTest, ShowsTheTextAndTheCloseButtonOnlyWhenItMayClose) {
  manager->OpenMenu("MessageMenu", "Not Up To Date", false);
  EXPECT_TRUE(message->gameObject().activeSelf());
  EXPECT_EQ(message->messageText->text(), "Not Up To Date");
  EXPECT_FALSE(CloseButtonShown());

  // The menu is still open here, so this call checks that text and button are refreshed without a
  // close in between. The third call checks the way back: a button that is already visible has to
  // be hidden again.
  manager->OpenMenu("MessageMenu", "Login successful", true);
  EXPECT_EQ(message->messageText->text(), "Login successful");
  EXPECT_TRUE(CloseButtonShown());

  manager->OpenMenu("MessageMenu", "Unable Connect Server", false);
  EXPECT_FALSE(CloseButtonShown());
}

}  // namespace
