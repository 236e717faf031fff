/*
 * Checks that the message box shows its text and that one flag, given on opening, rules both its
 * close button and the back key. The fixture builds the box by hand from plain interface elements
 * and registers it with a menu manager, through which the tests open it. The back-key test adds a
 * second menu underneath and an event that tells the manager when a menu closes, then presses the
 * key and ticks the engine.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiText.h"
#include "game/core/StringGameEvent.h"
#include "game/core/StringGameEventListener.h"
#include "game/core/StringVariable.h"
#include "game/ui/Menu.h"
#include "game/ui/MenuManager.h"
#include "game/ui/MessageMenu.h"

namespace {

class MessageMenuTest : public ::testing::Test {
 protected:
  // The box needs its id, text and close button before it is opened, and it must be in the
  // manager's list before Init runs.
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

// The box is opened three times without being closed in between, so each call must replace the
// text and button state of the one before. The third call checks that a button once shown is
// hidden again.
TEST_F(MessageMenuTest, ShowsTheTextAndTheCloseButtonOnlyWhenItMayClose) {
  manager->OpenMenu("MessageMenu", "Not Up To Date", false);
  EXPECT_TRUE(message->gameObject().activeSelf());
  EXPECT_EQ(message->messageText->text(), "Not Up To Date");
  EXPECT_FALSE(CloseButtonShown());

  manager->OpenMenu("MessageMenu", "Login successful", true);
  EXPECT_EQ(message->messageText->text(), "Login successful");
  EXPECT_TRUE(CloseButtonShown());

  manager->OpenMenu("MessageMenu", "Unable Connect Server", false);
  EXPECT_FALSE(CloseButtonShown());
}

// Opened without its close button the box cannot be left with the back key either; with the
// button the back key closes it.
TEST_F(MessageMenuTest, TheBackKeyClosesOnlyABoxThatMayClose) {
  engine::Input input(engine);
  // The key is injected and then one tick of a sixtieth of a second is run, in which the press is
  // handled.
  auto backKey = [&] {
    input.InjectKeyDown(engine::KeyCode::Escape);
    engine.Tick(1.0f / 60.0f);
  };
  // Placed under the same parent as the box, this menu is what should remain on top once the box
  // has closed.
  engine::RectTransform& under =
      engine::UiBuilder::CreateElement("StartMenu", *message->transform().parent());
  auto& start = under.gameObject().AddComponent<game::Menu>();
  start.id = &engine.assets().Create<game::StringVariable>("startMenuID");
  start.id->Value = "StartMenu";
  message->onCloseMenuEvent = &engine.assets().Create<game::StringGameEvent>("onCloseMenuEvent");
  {
    engine::Scene::Batch batch(engine.scene());
    auto& listener = manager->gameObject().AddComponent<game::StringGameEventListener>();
    listener.Event = message->onCloseMenuEvent;
    // Lets the manager hear of the closing, so that its list of opened menus follows; the last
    // check depends on it.
    listener.Response.Add(manager, &game::MenuManager::OnCloseMenu);
  }
  manager->menus.push_back(&start);
  // Init runs again because the start menu joined the list after the fixture's first call.
  manager->Init();
  manager->OpenMenu("StartMenu");
  // The setting stays true for both halves, so the flag given to OpenMenu alone makes the
  // difference between them.
  message->canCloseWithAndroidBackButton = true;  // as the scene builds it

  manager->OpenMenu("MessageMenu", "Not Up To Date", false);
  backKey();
  EXPECT_TRUE(message->gameObject().activeSelf());
  EXPECT_EQ(manager->AllOpenedMenus().back(), "MessageMenu");

  // The box is still open from the refused attempt. After this second opening one press must leave
  // StartMenu last in the list, so the box may not be listed twice.
  manager->OpenMenu("MessageMenu", "Login successful", true);
  backKey();
  EXPECT_FALSE(message->gameObject().activeSelf());
  EXPECT_EQ(manager->AllOpenedMenus().back(), "StartMenu");
}

}  // namespace
