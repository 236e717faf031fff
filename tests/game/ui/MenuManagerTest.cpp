/*
 * Checks how the menu manager keeps its stack of open menus, passes on text, plays sounds and
 * reacts to the back key. The fixture creates a manager with listeners on the open, close and
 * sound channels, and the small menu classes count or keep what they are asked to do. Menus must
 * be added before manager->Init, which registers them by id and hides them. After that a test
 * opens and closes menus through the manager, a menu or a key press, and compares the stack, the
 * active flags, the recorded sounds and the captured log.
 */
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/AudioSOGameEvent.h"
#include "game/core/AudioSOGameEventListener.h"
#include "game/core/StringGameEvent.h"
#include "game/core/StringGameEventListener.h"
#include "game/core/StringVariable.h"
#include "game/ui/Menu.h"
#include "game/ui/MenuManager.h"

namespace {

using engine::KeyCode;
using engine::LogLevel;
using game::MenuManager;
using Ids = std::vector<std::string>;

constexpr float kFrame = 1.0f / 60.0f;

// A menu that counts what the manager asks of it and can refuse to close, like the gacha
// while it spins.
class CountingMenu : public game::Menu {
 public:
  using Menu::OpenMenu;

  void Init() override {
    Menu::Init();
    ++inits;
  }
  // The count goes up after the base call, which does the actual opening. The form that takes text
  // also ends up here when a menu does not override it.
  void OpenMenu() override {
    Menu::OpenMenu();
    ++opens;
  }
  void CloseMenu() override {
    // Counted before the refusal is considered, so closes tells how often the menu was asked, not
    // how often it closed. Skipping the base call leaves the object active and sends no close
    // event, so the manager keeps the menu on its stack.
    ++closes;
    if (!refuseClose) {
      Menu::CloseMenu();
    }
  }
  // Takes the next tick of a clock shared by the counting menus, so the stamps show the order of
  // the calls as well as their number.
  void UpdateLocalization() override { localizedAt.push_back(++(*localizeClock)); }

  int inits = 0;
  int opens = 0;
  int closes = 0;
  bool refuseClose = false;
  // Set by AddMenu and must not be null when UpdateLocalization runs.
  int* localizeClock = nullptr;
  std::vector<int> localizedAt;
};

// A menu that keeps the text it was opened with.
class TextMenu : public game::Menu {
 public:
  using Menu::OpenMenu;
  // Copies the text, since a view may not outlive the call, then lets the base class open the
  // menu.
  void OpenMenu(std::string_view data) override {
    text = data;
    Menu::OpenMenu(data);
  }
  std::string text;
};

// Each test gets its own engine, manager and channels, so stacks, sounds and log lines do not
// carry over from one test to another.
class MenuManagerTest : public ::testing::Test {
 protected:
  MenuManagerTest() {
    engine::Scene::Batch batch(scene);
    engine::GameObject& managerObject = scene.CreateObject("MenuManager");
    manager = &managerObject.AddComponent<MenuManager>();
    manager->playSfxEvent = &playSfx;

    // Lets a menu that closes itself be taken off the stack: the menu raises this channel with its
    // id and the manager responds.
    auto& closed = managerObject.AddComponent<game::StringGameEventListener>();
    closed.Event = &onCloseMenu;
    closed.Response.Add(manager, &MenuManager::OnCloseMenu);
    auto& open = managerObject.AddComponent<game::StringGameEventListener>();
    open.Event = &openMenu;
    open.Response.Add(manager,
                      static_cast<void (MenuManager::*)(std::string_view)>(&MenuManager::OpenMenu));
    // Stands at the far end of the sound channel, so played lists what the manager asked for, in
    // order.
    auto& sounds = managerObject.AddComponent<game::AudioSOGameEventListener>();
    sounds.Event = &playSfx;
    sounds.Response.Add(&managerObject, [this](const game::AudioSO* s) { played.push_back(s); });
  }

  // Creates a menu under the canvas and lists it with the manager. It has to be called before
  // manager->Init, and the order of the calls becomes the order of the list. The clock is set for
  // CountingMenu alone, because TextMenu has no such field.
  template <class M = CountingMenu>
  M& AddMenu(const std::string& name, game::StringVariable* id) {
    engine::Scene::Batch batch(scene);
    auto& menu = scene.CreateObject(name, &canvas.transform()).AddComponent<M>();
    menu.id = id;
    menu.onCloseMenuEvent = &onCloseMenu;
    menu.openMenuEvent = &openMenu;
    if constexpr (std::is_same_v<M, CountingMenu>) {
      menu.localizeClock = &localizeClock;
    }
    manager->menus.push_back(&menu);
    return menu;
  }

  game::StringVariable& Id(const std::string& value) {
    auto& id = engine.assets().Create<game::StringVariable>("id" + value);
    id.Value = value;
    return id;
  }

  // Never dereferenced: the manager only passes sounds on.
  const game::AudioSO* Sound(const int& marker) {
    // The address of the marker serves as the identity of a sound, so two sounds are equal exactly
    // when they come from the same marker.
    return reinterpret_cast<const game::AudioSO*>(&marker);
  }

  // All keys go in before the single tick, so several of them count as pressed in the same frame.
  void PressKeys(std::initializer_list<KeyCode> keys) {
    for (KeyCode key : keys) {
      input.InjectKeyDown(key);
    }
    engine.Tick(kFrame);
  }

  // Declared first because the initialisers below build on it: the input, the scene, the channels
  // and the canvas all come from this engine.
  engine::Engine engine;
  engine::Input input{engine};
  engine::Scene& scene = engine.scene();
  // Captures from the construction of the fixture onwards, so a check for no lines covers the
  // setup and Init too, unless the test clears it first.
  engine::LogCapture log;
  game::StringGameEvent& onCloseMenu = engine.assets().Create<game::StringGameEvent>("onClose");
  game::StringGameEvent& openMenu = engine.assets().Create<game::StringGameEvent>("open");
  game::AudioSOGameEvent& playSfx = engine.assets().Create<game::AudioSOGameEvent>("playSfx");
  engine::GameObject& canvas = scene.CreateObject("Canvas");
  MenuManager* manager = nullptr;
  std::vector<const game::AudioSO*> played;
  int localizeClock = 0;
  // All four hold 0; it is their separate addresses that make them different sounds.
  const int openA = 0, closeA = 0, openB = 0, closeB = 0;
};

TEST_F(MenuManagerTest, InitHidesAndInitialisesEveryMenuAndKeepsTheFirstOfADuplicateId) {
  auto& shared = Id("shared");
  auto& first = AddMenu("First", &shared);
  // Both menus share one id variable, so the second cannot be registered. It must still be hidden
  // and initialised, or it would stay on screen with nothing able to reach it by id.
  auto& second = AddMenu("Second", &shared);
  auto& noId = AddMenu("NoId", nullptr);
  auto& emptyId = AddMenu("EmptyId", &Id(""));
  manager->Init();

  for (CountingMenu* menu : {&first, &second, &noId, &emptyId}) {
    EXPECT_FALSE(menu->gameObject().activeSelf()) << menu->gameObject().name();
    EXPECT_EQ(menu->inits, 1) << menu->gameObject().name();
    EXPECT_TRUE(menu->IsInit());
  }
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Unable to add menu to manager, id exists: shared"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Menu ID not set: NoId"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Menu ID not set: EmptyId"));
  EXPECT_EQ(manager->FindMenu("shared"), &first);
  EXPECT_EQ(manager->FindMenu(""), nullptr);

  // The lookup leads to the first menu, and the duplicate is not opened along with it.
  manager->OpenMenu("shared");
  EXPECT_TRUE(first.gameObject().activeSelf());
  EXPECT_FALSE(second.gameObject().activeSelf());
  EXPECT_EQ(second.opens, 0);
}

TEST_F(MenuManagerTest, ReopeningMovesToTheTopOnceAndPlaysTheOpenSoundAgain) {
  auto& a = AddMenu("A", &Id("A"));
  auto& b = AddMenu("B", &Id("B"));
  a.openMenuAudioSO = Sound(openA);
  b.openMenuAudioSO = Sound(openB);
  manager->Init();

  manager->OpenMenu("A");
  manager->OpenMenu("B");
  // The canvas has two children, so index 1 is the last and the one drawn on top.
  EXPECT_EQ(b.transform().GetSiblingIndex(), 1);
  manager->OpenMenu("A");

  // The stack went from A, B to B, A: the old entry is moved rather than added again, while the
  // sound and the open call do happen a second time.
  EXPECT_EQ(manager->AllOpenedMenus(), (Ids{"B", "A"}));
  EXPECT_EQ(played, (std::vector{Sound(openA), Sound(openB), Sound(openA)}));
  EXPECT_EQ(a.opens, 2);
  EXPECT_EQ(a.transform().GetSiblingIndex(), 1);  // drawn above B
  EXPECT_TRUE(a.gameObject().activeSelf());
  EXPECT_TRUE(b.gameObject().activeSelf());
}

TEST_F(MenuManagerTest, UnknownIdsOpenNothingAndLog) {
  auto& a = AddMenu("A", &Id("A"));
  a.openMenuAudioSO = Sound(openA);
  manager->Init();

  // The three ways to open all have to cope with an unknown id, with no sound and no entry on the
  // stack.
  manager->OpenMenu("Nope");
  manager->OpenMenu("Nope", "text");
  manager->OpenMenu("Nope", "text", true);
  // A close report for an unknown id is logged as an error, whereas CloseMenu with an unknown id
  // passes silently in a later test.
  manager->OnCloseMenu("Gone");

  EXPECT_TRUE(manager->AllOpenedMenus().empty());
  EXPECT_TRUE(played.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Unable to open non-existing menu: Nope"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Unable to close non-existing menu: Gone"));
}

TEST_F(MenuManagerTest, PayloadFormsReachTheMenuOrFallBackToThePlainOpen) {
  auto& text = AddMenu<TextMenu>("Text", &Id("Text"));
  auto& plain = AddMenu("Plain", &Id("Plain"));
  manager->Init();

  manager->OpenMenu("Text", "hello");
  EXPECT_EQ(text.text, "hello");
  EXPECT_TRUE(text.gameObject().activeSelf());

  // This menu takes no text, so both forms end in its plain open. It is counted twice but stands
  // on the stack once.
  manager->OpenMenu("Plain", "ignored", false);
  manager->OpenMenu("Plain", "ignored");
  EXPECT_EQ(plain.opens, 2);
  EXPECT_TRUE(plain.gameObject().activeSelf());
  EXPECT_EQ(manager->AllOpenedMenus(), (Ids{"Text", "Plain"}));
}

TEST_F(MenuManagerTest, CloseTakesTheMenuOffTheStackAndPlaysItsSound) {
  auto& a = AddMenu("A", &Id("A"));
  auto& b = AddMenu("B", &Id("B"));
  a.closeMenuAudioSO = Sound(closeA);
  b.closeMenuAudioSO = Sound(closeB);
  manager->Init();
  manager->OpenMenu("A");
  manager->OpenMenu("B");

  manager->CloseMenu("A");  // not the top: closes all the same
  EXPECT_EQ(manager->AllOpenedMenus(), (Ids{"B"}));
  EXPECT_FALSE(a.gameObject().activeSelf());
  EXPECT_EQ(played, (std::vector{Sound(closeA)}));

  // Not open (any more), or not registered: nothing is called and nothing plays.
  manager->CloseMenu("A");
  // Neither call may reach a menu: the close count stays at 1, no second sound plays and nothing
  // is logged.
  manager->CloseMenu("Nope");
  EXPECT_EQ(a.closes, 1);
  EXPECT_EQ(played.size(), 1u);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(MenuManagerTest, ARefusingMenuStaysOpenButItsCloseSoundStillPlays) {
  auto& a = AddMenu("A", &Id("A"));
  a.closeMenuAudioSO = Sound(closeA);
  a.refuseClose = true;
  manager->Init();
  manager->OpenMenu("A");

  // The sound belongs to the request, so it plays although the menu refuses. The entry stays
  // because the refusing menu sends no close event.
  manager->CloseMenu("A");
  EXPECT_EQ(a.closes, 1);
  EXPECT_EQ(manager->AllOpenedMenus(), (Ids{"A"}));
  EXPECT_TRUE(a.gameObject().activeSelf());
  EXPECT_EQ(played, (std::vector{Sound(closeA)}));
}

TEST_F(MenuManagerTest, AMenuClosingItselfLeavesTheStackThroughTheChannelWithoutASound) {
  auto& a = AddMenu("A", &Id("A"));
  auto& b = AddMenu("B", &Id("B"));
  b.closeMenuAudioSO = Sound(closeB);
  manager->Init();
  manager->OpenMenu("A");
  manager->OpenMenu("B");

  // Goes past the manager, which learns of it from the close channel and takes B off the stack.
  // The sound set for B stays unplayed, since that belongs to a close asked of the manager.
  b.CloseMenu();  // its own close button
  EXPECT_EQ(manager->AllOpenedMenus(), (Ids{"A"}));
  EXPECT_FALSE(b.gameObject().activeSelf());
  EXPECT_TRUE(played.empty());
  EXPECT_TRUE(a.gameObject().activeSelf());
}

TEST_F(MenuManagerTest, OpenAnotherMenuKeepsTheCallerOpenUnderneath) {
  auto& start = AddMenu("Start", &Id("Start"));
  AddMenu("Settings", &Id("Settings"));
  manager->Init();
  manager->OpenMenu("Start");

  // The menu has no link to the manager; the request travels over the open channel that AddMenu
  // gave it. Start is not closed, so it remains below Settings.
  start.OpenAnotherMenu(&Id("Settings"));
  EXPECT_EQ(manager->AllOpenedMenus(), (Ids{"Start", "Settings"}));
  EXPECT_TRUE(start.gameObject().activeSelf());
}

TEST_F(MenuManagerTest, BackKeyNeverClosesTheLastMenu) {
  auto& a = AddMenu("A", &Id("A"));
  a.canCloseWithAndroidBackButton = true;
  manager->Init();

  // With an empty stack the key leads to a log line and nothing else.
  PressKeys({KeyCode::Escape});
  EXPECT_TRUE(log.Contains(LogLevel::Info,
                           "NO MORE OPENED MENUS. Might want to trigger ask for exit app here"));

  manager->OpenMenu("A");
  // LeftArrow counts as a back key just like Escape. The menu's flag would allow the close, but as
  // the last open menu it is not even asked.
  PressKeys({KeyCode::LeftArrow});
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Cannot close last menu"));
  EXPECT_EQ(a.closes, 0);
  EXPECT_EQ(manager->AllOpenedMenus(), (Ids{"A"}));

  // Clears the lines logged by the two key presses, so the check below is about this tick alone.
  log.Clear();
  engine.Tick(kFrame);  // no key: no test
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(MenuManagerTest, BackKeyClosesOnlyTheTopMenuAndOnlyIfItsFlagAllows) {
  auto& bottom = AddMenu("Bottom", &Id("Bottom"));
  auto& middle = AddMenu("Middle", &Id("Middle"));
  auto& top = AddMenu("Top", &Id("Top"));
  // The middle menu would accept the key and the top one does not yet, so a key passed down the
  // stack would show up as a close of the middle one.
  middle.canCloseWithAndroidBackButton = true;
  top.closeMenuAudioSO = Sound(closeA);
  manager->Init();
  manager->OpenMenu("Bottom");
  manager->OpenMenu("Middle");
  manager->OpenMenu("Top");

  PressKeys({KeyCode::Escape});  // the top refuses the key; the one below is not asked
  EXPECT_EQ(top.closes, 0);
  EXPECT_EQ(middle.closes, 0);
  EXPECT_EQ(manager->AllOpenedMenus(), (Ids{"Bottom", "Middle", "Top"}));

  top.canCloseWithAndroidBackButton = true;
  // If each key closed a menu, Middle would go as well, since its flag allows it.
  PressKeys({KeyCode::Escape, KeyCode::LeftArrow});  // both in one frame: one close
  EXPECT_EQ(manager->AllOpenedMenus(), (Ids{"Bottom", "Middle"}));
  EXPECT_FALSE(top.gameObject().activeSelf());
  EXPECT_TRUE(played.empty());  // the back key's close plays no sound
  EXPECT_EQ(bottom.closes, 0);

  // The flag lets the key through but the menu itself says no: it is asked once and stays on the
  // stack.
  middle.refuseClose = true;  // e.g. the gacha while it spins
  PressKeys({KeyCode::LeftArrow});
  EXPECT_EQ(middle.closes, 1);
  EXPECT_EQ(manager->AllOpenedMenus(), (Ids{"Bottom", "Middle"}));
}

TEST_F(MenuManagerTest, UpdateLocalizationReachesEveryMenuInListOrder) {
  auto& a = AddMenu("A", &Id("A"));
  auto& b = AddMenu("B", &Id("B"));
  // Shares the id of the first menu and so cannot be found by it, but it is still in the manager's
  // list and must get the new language too.
  auto& hidden = AddMenu("Dup", &Id("A"));
  manager->Init();

  manager->UpdateLocalization();
  // The stamps 1, 2 and 3 follow the order in which the menus were added, and the single entry in
  // each list shows that no menu was called twice.
  EXPECT_EQ(a.localizedAt, (std::vector{1}));
  EXPECT_EQ(b.localizedAt, (std::vector{2}));
  EXPECT_EQ(hidden.localizedAt, (std::vector{3}));
}

}  // namespace
