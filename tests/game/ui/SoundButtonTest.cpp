/*
 * Exercises the switch that turns effects and music on or off together, by invoking the button's
 * click handlers without a screen. The tests set volumes in the preferences, let the switch pick
 * its icon through Init or by being shown again, and compare the icons, the preferences, the store
 * and the journal of events.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "game/ui/SoundButton.h"
#include "tests/game/ui/localization/LocaleUiWorld.h"

namespace {

using game::SoundButton;

class SoundButtonCase : public testing_support::LocaleUiWorld {
 protected:
  SoundButtonCase() {
    engine::Canvas& canvas = engine::UiBuilder::CreateCanvas(engine.scene(), "Canvas");
    // The batch lasts until the constructor ends, so the preferences and both events are assigned
    // before it closes.
    engine::Scene::Batch batch(engine.scene());
    sound = &SoundButton::Build(canvas.transform(), {});
    sound->playerPrefSO = prefs;
    sound->updateSfxVolumeEvent = &sfx;
    sound->updateBgmVolumeEvent = &bgm;
  }

  bool OnShown() const { return sound->onIcon->activeSelf(); }
  bool OffShown() const { return sound->offIcon->activeSelf(); }
  void Press() { sound->gameObject().GetComponent<engine::Button>()->onClick.Invoke(); }

  game::GameEvent& sfx = Channel("updateSfxVolumeEvent");
  game::GameEvent& bgm = Channel("updateBgmVolumeEvent");
  SoundButton* sound = nullptr;
};

TEST_F(SoundButtonCase, APressSwitchesMusicAndEffectsTogetherAndAnnouncesBoth) {
  struct Case {
    float sfx;
    float bgm;
    float afterPress;
  };
  // The effects volume alone decides the state: exactly 1 counts as on, the other values here as
  // off. So {1, 0} is on and a press takes both to 0, while {0.5, 0.3} and {0, 1} are off and go
  // to 1. After that both volumes are equal, and the second press gives 1 - afterPress.
  const Case cases[] = {
      {1.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.5f, 0.3f, 1.0f}, {0.0f, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("effects " + std::to_string(c.sfx) + ", music " + std::to_string(c.bgm));
    prefs->SetSfxVolume(c.sfx);
    prefs->SetBgmVolume(c.bgm);
    sound->Init();
    EXPECT_EQ(OnShown(), c.sfx == 1.0f);
    EXPECT_NE(OnShown(), OffShown());
    journal.clear();

    Press();
    EXPECT_EQ(prefs->SfxVolume(), c.afterPress);
    EXPECT_EQ(prefs->BgmVolume(), c.afterPress);
    EXPECT_EQ(store->GetFloat("sfx_volume"), c.afterPress) << "kept at once";
    EXPECT_EQ(store->GetFloat("bgm_volume_on"), c.afterPress);
    EXPECT_EQ(OnShown(), c.afterPress == 1.0f);
    EXPECT_NE(OnShown(), OffShown());
    EXPECT_EQ(journal, (std::vector<std::string>{"updateSfxVolumeEvent", "updateBgmVolumeEvent"}));

    Press();
    EXPECT_EQ(prefs->SfxVolume(), 1.0f - c.afterPress) << "the second press switches back";
    EXPECT_EQ(prefs->BgmVolume(), 1.0f - c.afterPress);
    EXPECT_EQ(OnShown(), c.afterPress == 0.0f);
  }
}

TEST_F(SoundButtonCase, ShownAgainItCatchesUpWithAnotherSwitch) {
  prefs->SetSfxVolume(1.0f);
  sound->Init();
  // The volume changes while the object is inactive and Init is not called again, so activation
  // itself has to refresh the icon.
  sound->gameObject().SetActive(false);
  prefs->SetSfxVolume(0.0f);  // the other switch, pressed meanwhile
  sound->gameObject().SetActive(true);
  EXPECT_TRUE(OffShown());
  EXPECT_FALSE(OnShown());
}

}  // namespace
