/*
 * Tests how a group of tabs reacts to a press: the panels of the pressed tab are shown, those of
 * the others hidden, and every tab is restyled as active or inactive. The Tab helper gives each
 * button its group, panels and sprites, and the tests press by calling OnTabClick. They tick the
 * engine once after creating or destroying tabs, before they read the group's list.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/ui/TabButton.h"
#include "game/ui/TabGroup.h"

namespace {

using game::TabButton;
using game::TabGroup;

class TabGroupTest : public ::testing::Test {
 protected:
  TabGroupTest() {
    canvas = &engine::UiBuilder::CreateCanvas(engine.scene(), "Canvas");
    group = &engine.scene().CreateObject("Tabs").AddComponent<TabGroup>();
  }

  // The tests compare sprites by address, so a 1 by 1 rectangle with nothing behind it is enough.
  const engine::Sprite* Sprite(const std::string& name) {
    return &engine.assets().Create<engine::Sprite>(name, nullptr, engine::RectInt{0, 0, 1, 1},
                                                   1.0f);
  }
  engine::GameObject& Panel(const std::string& name) {
    return engine::UiBuilder::CreateElement(name, canvas->transform()).gameObject();
  }
  // The same inactive pointer goes to the image and to the tab, so passing null makes a tab whose
  // background starts without a sprite and has none to return to.
  TabButton& Tab(const std::string& name, std::vector<engine::GameObject*> panels,
                 const engine::Sprite* inactive) {
    engine::UiImage& image = engine::UiBuilder::CreateImage(name, canvas->transform(), inactive);
    TabButton& tab = image.gameObject().AddComponent<TabButton>();
    // AddComponent has already returned when the group is set, which is why the tests tick once
    // before they rely on the group's list.
    tab.tabGroup = group;
    tab.tabPanels = std::move(panels);
    tab.activeSprite = active;
    tab.inactiveSprite = inactive;
    return tab;
  }
  static engine::UiImage& Background(const TabButton& tab) {
    return *tab.gameObject().GetComponent<engine::UiImage>();
  }

  // engine has to stay above active and inactive, whose initialisers call Sprite() and so create
  // assets in it.
  engine::Engine engine;
  engine::Canvas* canvas = nullptr;
  TabGroup* group = nullptr;
  const engine::Sprite* active = Sprite("tab_active");
  const engine::Sprite* inactive = Sprite("tab_inactive");
};

TEST_F(TabGroupTest, APressShowsOnlyThatTabsPanelsAndStylesEveryTab) {
  engine::GameObject& skins = Panel("Skins");
  engine::GameObject& levels = Panel("Levels");
  engine::GameObject& shared = Panel("Shared");
  levels.SetActive(false);
  // Shared belongs to First and Third. Pressing First shows it, but Third comes later in the list
  // and, being inactive, hides it again; pressing Third hides it for First and then shows it last.
  TabButton& first = Tab("First", {&skins, &shared}, inactive);
  TabButton& second = Tab("Second", {&levels}, nullptr);
  TabButton& third = Tab("Third", {&shared}, inactive);
  engine::UiText& caption = engine::UiBuilder::CreateText("Caption", second.transform(), "B");
  second.buttonText = &caption;
  second.activeTextMaterial = game::TextMaterial{engine::Color::Black(), {}};
  second.inactiveTextMaterial = game::TextMaterial{engine::Color::FromHex(0x808080), {}};
  engine.Tick(1.0f / 60.0f);
  ASSERT_EQ(group->tabButtons(), (std::vector<TabButton*>{&first, &second, &third}));
  EXPECT_TRUE(skins.activeSelf()) << "nothing changes before the first press";
  EXPECT_FALSE(levels.activeSelf());

  first.OnTabClick();
  EXPECT_TRUE(skins.activeSelf());
  EXPECT_FALSE(levels.activeSelf());
  EXPECT_FALSE(shared.activeSelf()) << "a shared panel follows the last tab in list order";
  EXPECT_EQ(Background(first).sprite(), active);
  EXPECT_EQ(Background(first).color().a, 1.0f);
  EXPECT_EQ(Background(third).sprite(), inactive);
  EXPECT_EQ(Background(third).color().a, 1.0f);
  EXPECT_EQ(Background(second).sprite(), nullptr) << "no inactive sprite: it keeps its own";
  // Without an inactive sprite the background is faded instead of swapped. The press on this tab
  // below therefore has to restore full white as well as set the active sprite.
  EXPECT_FLOAT_EQ(Background(second).color().a, TabButton::HIDDEN_ALPHA);
  EXPECT_EQ(caption.color(), engine::Color::FromHex(0x808080));

  second.OnTabClick();
  EXPECT_FALSE(skins.activeSelf());
  EXPECT_TRUE(levels.activeSelf());
  EXPECT_EQ(Background(second).sprite(), active);
  EXPECT_EQ(Background(second).color(), engine::Color::White());
  EXPECT_EQ(caption.color(), engine::Color::Black());

  third.OnTabClick();
  EXPECT_TRUE(shared.activeSelf());
  EXPECT_FALSE(skins.activeSelf());
}

TEST_F(TabGroupTest, ADestroyedTabLeavesItsGroup) {
  TabButton& first = Tab("First", {}, inactive);
  TabButton& second = Tab("Second", {}, inactive);
  engine.Tick(1.0f / 60.0f);
  engine.scene().Destroy(second.gameObject());
  // Gives the destruction a frame to take effect; the list is checked only afterwards.
  engine.Tick(1.0f / 60.0f);
  EXPECT_EQ(group->tabButtons(), (std::vector<TabButton*>{&first}));
  first.OnTabClick();  // would touch the destroyed tab otherwise
  EXPECT_EQ(Background(first).sprite(), active);
}

}  // namespace
