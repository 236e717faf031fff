/*
 * Plays the gacha menu the way a player would: opens it with a chosen amount of gold and set of
 * skins, presses its buttons and runs the engine until the spin is over. The press already pays,
 * awards the skin and saves the record; the animation that follows just reveals the result, so
 * tests read the winner from the record while the tiles are still changing. The fixture listens on
 * the scene's channels and logs highlights, save requests and refreshes, and most checks compare
 * those logs with the record and the widgets. Open() must come first in a test, as it fills the
 * record and initializes the menu.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/render/SpriteResolver.h"
#include "engine/storage/FileCredentialStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/ads/VideoAdsButton.h"
#include "game/audio/AudioSO.h"
#include "game/core/AudioSOGameEventListener.h"
#include "game/core/BoolGameEvent.h"
#include "game/core/BoolGameEventListener.h"
#include "game/core/DynamicPoolSO.h"
#include "game/core/StringVariable.h"
#include "game/data/PlayerPrefSO.h"
#include "game/data/SkinCollection.h"
#include "game/levels/SpriteManifest.h"
#include "game/scene/GachaMenuBuilder.h"
#include "game/scene/SceneChannels.h"
#include "game/skins/GachaItem.h"
#include "game/skins/GachaMenu.h"
#include "game/skins/ImageLoader.h"
#include "game/skins/PlayerSkin.h"
#include "tests/game/ui/MenuArtScene.h"

namespace {

using game::GachaMenu;

constexpr float kSpinStep = GachaMenu::GACHA_SPIN_WAIT_SECOND;

// A file that cannot be opened gives an empty string and no error here.
std::string ReadAsset(const std::string& path) {
  std::ifstream in(std::string(SKYLEAP_ASSET_DIR) + "/" + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The gacha as the scene builds it, with the game's twelve skins and a record on the device.
class GachaMenuTest : public menutest::MenuArtScene {
 protected:
  GachaMenuTest() {
    engine::AssetRegistry& assets = engine.assets();
    // Held until the constructor returns, so the menu and the listeners are all created within one
    // batch.
    engine::Scene::Batch batch(engine.scene());
    // Fixed draws; tests that depend on what is won own nothing or everything.
    engine::Random::Seed(7);
    // The loader keeps these pointers in static state, outside any one test; the destructor has to
    // clear them before the fixture's members go away.
    game::ImageLoader::Attach(&textures, &sprites, canvas->ScaleFor(engine.screen()));
    credentials = std::make_unique<engine::FileCredentialStore>(data.path());
    prefs = &assets.Create<game::PlayerPrefSO>("PlayerPrefSO");
    prefs->Attach(*store, *credentials);
    prefs->ResetState();
    skins = &assets.Create<game::SkinCollection>("skins.json");
    EXPECT_TRUE(skins->LoadArray(ReadAsset("data/skins.json")));
    skins->Init();
    protocol::DataLoadResult result;
    manifest = game::SpriteManifest::LoadFile(std::string(SKYLEAP_ASSET_DIR) + "/data/sprites.json",
                                              SKYLEAP_ASSET_DIR, result);
    channels = game::SceneChannels::Create(assets);
    highlightSound = &assets.Create<game::AudioSO>("gacha_highlight");
    game::GachaMenuBuilder::Inputs in;
    in.assets = &assets;
    in.channels = &channels;
    // Points into the optional held by the fixture, which has to contain a value here and must not
    // be reassigned while the menu uses it.
    in.manifest = &*manifest;
    in.playerPrefs = prefs;
    in.skins = skins;
    in.pool = &assets.Create<game::DynamicPoolSO>("DynamicPoolSO");
    menu = &game::GachaMenuBuilder::Build(Root(), art, in);
    auto& id = assets.Create<game::StringVariable>("GachaMenuID");
    id.SetValue("GachaMenu");
    menu->id = &id;
    menu->onCloseMenuEvent = channels.onCloseMenuEvent;

    // Every highlight's sound, with the tiles lit as it plays; every save asked of the server.
    auto& sounds =
        engine.scene().CreateObject("Sounds").AddComponent<game::AudioSOGameEventListener>();
    sounds.Event = channels.playSfxEvent;
    sounds.Response.Add([this](const game::AudioSO* sound) {
      // The channel carries other sound effects too. The lit tiles are read at the moment the
      // sound is raised, so the log relies on the menu lighting a tile before it plays the sound.
      if (sound == highlightSound) {
        lit.push_back(menu->HighlightedSkins());
        litAt.push_back(engine.time().time());
      }
    });
    auto& saves = engine.scene().CreateObject("Saves").AddComponent<game::BoolGameEventListener>();
    saves.Event = channels.networkSaveMeEvent;
    saves.Response.Add([this](bool inBackground) { savesInBackground.push_back(inBackground); });
    refreshes = &CountRaises(*channels.refreshPlayerInfoEvent);
  }
  ~GachaMenuTest() override { game::ImageLoader::Attach(nullptr, nullptr, 1.0f); }

  void Open(std::int64_t gold, std::vector<int> owned, int worn = 1) {
    protocol::UserModel& user = prefs->userModel();
    user.gold = gold;
    user.skins = std::move(owned);
    // Runs after the list of skins was replaced, so that it works on the new list.
    user.InitSkins();
    user.current_skin_id = worn;
    // Tests may open the same menu several times; Init runs the first time and later calls just
    // refill the record and open again.
    if (!menu->IsInit()) {
      menu->Init();
    }
    menu->OpenMenu();
  }
  std::vector<int> AllSkins() const {
    std::vector<int> ids;
    for (const game::SkinModel& skin : skins->Array()) {
      ids.push_back(static_cast<int>(skin.id));
    }
    return ids;
  }
  game::GachaItem& Tile(int id) { return *menu->gachaItems.at(id); }
  // The button and its dark overlay are separate objects that have to agree, so both are checked.
  bool SpinShown() const {
    return menu->spinGachaButton->interactable() &&
           !menu->spinGachaButtonBlackOverlay->activeSelf();
  }
  engine::Button& VideoButton() const {
    return *menu->videoAdsButton->gameObject().GetComponent<engine::Button>();
  }
  // Runs a pressed spin to its end in steps of one highlight; the steps taken.
  int FinishSpin() {
    // The limit of 20 ends the loop if the spin never does. A result of 20 therefore means that it
    // may still be running; a normal spin has seven waits.
    int steps = 0;
    while (menu->isSpinningGacha && steps < 20) {
      engine.Tick(kSpinStep);
      ++steps;
    }
    return steps;
  }
  // The skin the record owns now that it did not before.
  int NewlyOwned(const std::vector<int>& before) const {
    // Gives the first id that is not in the earlier list, or -1 if there is none, as after a spin
    // that won a skin already owned.
    for (const int id : prefs->userModel().skins) {
      if (std::find(before.begin(), before.end(), id) == before.end()) {
        return id;
      }
    }
    return -1;
  }

  std::unique_ptr<engine::FileCredentialStore> credentials;
  game::PlayerPrefSO* prefs = nullptr;
  game::SkinCollection* skins = nullptr;
  std::optional<game::SpriteManifest> manifest;
  game::SceneChannels channels;
  const game::AudioSO* highlightSound = nullptr;
  GachaMenu* menu = nullptr;
  // One entry per highlight sound, holding the ids of all tiles lit at that moment; litAt has the
  // engine time at the same index.
  std::vector<std::vector<int>> lit;
  std::vector<float> litAt;
  // The flag of each save request, in order: true for one made in the background, false for one
  // the player waits for.
  std::vector<bool> savesInBackground;
  int* refreshes = nullptr;
};

TEST_F(GachaMenuTest, TheSpinsPriceFollowsWhatIsWon) {
  struct Case {
    std::int64_t gold;
    bool ownsAll;
    std::int64_t left;
  };
  // A new skin costs the full 5000. When every skin is owned the win must be a duplicate and the
  // net cost is 2500: 5000 - 2500 = 2500 and 7300 - 2500 = 4800.
  for (const Case c : {Case{5000, false, 0}, Case{5000, true, 2500}, Case{7300, true, 4800}}) {
    SCOPED_TRACE(c.gold);
    const std::vector<int> owned = c.ownsAll ? AllSkins() : std::vector<int>{};
    Open(c.gold, owned);
    EXPECT_TRUE(SpinShown());
    ASSERT_TRUE(Click("SpinButton"));
    EXPECT_TRUE(menu->isSpinningGacha);
    EXPECT_EQ(prefs->userModel().gold, c.left) << "paid at the press";
    // With all twelve owned the count stays at 12; with none owned the win brings it from 0 to 1.
    EXPECT_EQ(prefs->userModel().SkinCount(), c.ownsAll ? 12 : 1);
    EXPECT_NE(store->GetString("user").value_or("").find("\"gold\":" + std::to_string(c.left)),
              std::string::npos)
        << "saved at the press";
    EXPECT_EQ(savesInBackground, std::vector<bool>{true});
    // The spin has to end before the next round opens the menu, and the log is emptied so that
    // each round expects exactly one save.
    FinishSpin();
    savesInBackground.clear();
  }
  // Below the price the button is off under its overlay, and a stale press spends nothing.
  Open(4999, {1});
  EXPECT_FALSE(menu->spinGachaButton->interactable());
  EXPECT_TRUE(menu->spinGachaButtonBlackOverlay->activeSelf());
  // Calls the handler directly, past the disabled button, to show that the handler checks the gold
  // itself.
  menu->OnSpinGachaClick();
  EXPECT_FALSE(menu->isSpinningGacha);
  EXPECT_EQ(prefs->userModel().gold, 4999);
  EXPECT_TRUE(savesInBackground.empty());
  EXPECT_EQ(menu->gachaGoldText->text(), "5,000");
  EXPECT_EQ(menu->gachaVideoGoldText->text(), "+2,500");
}

TEST_F(GachaMenuTest, SixRandomHighlightsThenTheWonSkinOver2_8Seconds) {
  engine::Random::Seed(11);
  Open(5000, {1});
  ASSERT_TRUE(Click("SpinButton"));
  // Readable right after the press, because the skin enters the record before the animation shows
  // it.
  const int won = NewlyOwned({1});
  ASSERT_NE(won, -1);
  ASSERT_EQ(lit.size(), 1u) << "the first highlight comes with the press";
  // Steps by single frames, since ticks of a whole wait would hide errors in the timing. The 5
  // second limit stops a spin that never ends.
  while (menu->isSpinningGacha && engine.time().time() - litAt[0] < 5.0f) {
    Frame();
  }
  // Seven highlights, each followed by a wait of 0.4 seconds, make 7 * 0.4 = 2.8. A wait ends on
  // the first frame past its time, hence one frame of tolerance per wait.
  EXPECT_NEAR(engine.time().time() - litAt[0], 2.8f, 7 * kFrame) << "a frame late per wait at most";
  ASSERT_EQ(lit.size(), 7u);
  for (std::size_t i = 0; i < lit.size(); ++i) {
    ASSERT_EQ(lit[i].size(), 1u) << "one tile lit at a time";
    if (i > 0) {
      EXPECT_NEAR(litAt[i] - litAt[i - 1], 0.4f, 2 * kFrame);
    }
    // Index 6 is the won skin, which is fixed in advance and may equal the random one before it,
    // so the rule against repeats stops at index 5.
    if (i > 0 && i < 6) {
      EXPECT_NE(lit[i], lit[i - 1]) << "twice in a row at " << i;
    }
  }
  EXPECT_EQ(lit.back(), std::vector<int>{won});
  EXPECT_EQ(*refreshes, 1);
}

TEST_F(GachaMenuTest, NoRandomHighlightRepeatsTheLastOverManySeeds) {
  for (std::uint32_t seed = 1; seed <= 25; ++seed) {
    SCOPED_TRACE(seed);
    engine::Random::Seed(seed);
    // Each seed needs a log of its own, or the count of seven would include earlier spins.
    lit.clear();
    Open(5000, AllSkins());
    menu->OnSpinGachaClick();
    FinishSpin();
    ASSERT_EQ(lit.size(), 7u);
    for (std::size_t i = 1; i < 6; ++i) {
      EXPECT_NE(lit[i], lit[i - 1]);
    }
  }
}

TEST_F(GachaMenuTest, WithASingleSkinTheSpinStillEnds) {
  // A copy, because InitCollection replaces the array that front() refers to.
  game::SkinModel only = skins->Array().front();
  skins->InitCollection({only});
  Open(5000, {});
  menu->OnSpinGachaClick();
  EXPECT_LT(FinishSpin(), 20);
  // There is no other tile to move to, so all seven highlights fall on skin 1. A draw that
  // insisted on a different tile would never finish.
  EXPECT_EQ(lit, std::vector<std::vector<int>>(7, std::vector<int>{1}));
  EXPECT_TRUE(prefs->userModel().HasSkin(1));
}

TEST_F(GachaMenuTest, DuringASpinNothingTakesATapAndTheMenuStaysOpen) {
  Open(5000, {}, 1);
  ASSERT_TRUE(Click("SpinButton"));
  const int won = NewlyOwned({});
  ASSERT_NE(won, -1);
  // The checks below tell the won tile from the worn one, tile 1, and would contradict each other
  // if they were the same. A change in how random numbers are drawn can make this fail and call
  // for another seed.
  ASSERT_NE(won, 1) << "seed 7 wins a skin other than the worn one";
  Screenshot("gacha_spin.png");
  // Used twice, after the press and after a refresh, because a refresh in the middle of a spin
  // must not switch any control back on.
  auto locked = [&] {
    EXPECT_FALSE(menu->closeButton->interactable());
    EXPECT_FALSE(menu->spinGachaButton->interactable());
    EXPECT_FALSE(VideoButton().interactable());
    for (const auto& [id, item] : menu->gachaItems) {
      EXPECT_FALSE(item->button->interactable()) << id;
    }
  };
  locked();
  menu->CloseMenu();
  EXPECT_TRUE(menu->gameObject().activeSelf()) << "refused while spinning";
  channels.refreshPlayerInfoEvent->Raise();
  locked();
  // The record already owns the skin, so a refresh that went by ownership alone would give the
  // result away.
  EXPECT_EQ(Tile(won).previewImage->color(), engine::Color::Black()) << "revealed at the end";

  EXPECT_FALSE(Tile(won).newBadge->activeSelf());
  FinishSpin();
  EXPECT_EQ(Tile(won).previewImage->color(), engine::Color::White());
  EXPECT_TRUE(Tile(won).newBadge->activeSelf()) << "tagged once shown";
  EXPECT_FALSE(Tile(1).newBadge->activeSelf());
  EXPECT_TRUE(Tile(won).button->interactable());
  EXPECT_EQ(prefs->userModel().current_skin_id, 1) << "the won skin is not put on";
  EXPECT_EQ(menu->HighlightedSkins(), std::vector<int>{1});
  EXPECT_TRUE(menu->closeButton->interactable());
  EXPECT_FALSE(menu->spinGachaButton->interactable()) << "0 gold left after the refresh";
  menu->CloseMenu();
  EXPECT_FALSE(menu->gameObject().activeSelf());
  EXPECT_TRUE(menu->HighlightedSkins().empty()) << "nothing lit while closed";
  menu->OpenMenu();
  EXPECT_FALSE(Tile(won).newBadge->activeSelf()) << "new until the menu opens again";
}

TEST_F(GachaMenuTest, OpeningAgainMidSpinEndsTheAnimationAndFreesTheMenu) {
  Open(5000, {});
  menu->OnSpinGachaClick();
  ASSERT_TRUE(menu->isSpinningGacha);
  menu->OpenMenu();
  EXPECT_FALSE(menu->isSpinningGacha);
  EXPECT_TRUE(menu->closeButton->interactable());
  EXPECT_TRUE(VideoButton().interactable());
  EXPECT_EQ(prefs->userModel().SkinCount(), 1) << "the win stays paid";
  // Returns at once, as the flag is already down; the 3 seconds after it outlast a full spin of
  // 2.8, so any leftover step would have added a second highlight.
  FinishSpin();
  engine.Tick(3.0f);
  EXPECT_EQ(lit.size(), 1u) << "no highlight after the animation ended";
}

TEST_F(GachaMenuTest, TappingAnOwnedTileWearsItAndALockedOneDoesNothing) {
  Open(0, {1, 5}, 1);
  const auto& parts = menu->playerSkin->gameObject().transform().children();
  ASSERT_FALSE(parts.empty());
  // Kept across the tap below, which shows that the preview changes its existing parts and does
  // not build new ones.
  const auto* head = parts.front()->gameObject().GetComponent<engine::SpriteResolver>();
  EXPECT_EQ(head->GetLabel(), "Classic");
  EXPECT_FALSE(Tile(3).button->interactable());
  EXPECT_EQ(Tile(3).previewImage->color(), engine::Color::Black());

  ASSERT_TRUE(Click("GachaItem 5"));
  EXPECT_EQ(prefs->userModel().current_skin_id, 5);
  EXPECT_NE(store->GetString("user").value_or("").find("\"current_skin_id\":5"), std::string::npos);
  EXPECT_EQ(savesInBackground, std::vector<bool>{false}) << "a save the player waits for";
  EXPECT_EQ(menu->HighlightedSkins(), std::vector<int>{5});
  EXPECT_EQ(head->GetLabel(), skins->Get(5)->name) << "the preview wears it";
  EXPECT_EQ(menu->skinNameText->text(), skins->Get(5)->name);
  Screenshot("gacha_worn.png");

  // The direct call skips the disabled button, so it is the tile's own check that leaves skin 5
  // on.
  Tile(3).OnSkinClick();
  EXPECT_EQ(prefs->userModel().current_skin_id, 5);
}

TEST_F(GachaMenuTest, AWatchedVideoAdds2500AndOpensTheSpin) {
  Open(2500, {1});
  EXPECT_FALSE(SpinShown());
  // Runs the success callback itself, so no advert has to play. The reward lifts 2500 to 5000,
  // exactly the price at which the spin button comes on.
  menu->videoAdsButton->onShowAdsSuccess();
  EXPECT_EQ(prefs->userModel().gold, 5000);
  EXPECT_EQ(savesInBackground, std::vector<bool>{true});
  EXPECT_EQ(*refreshes, 1);
  EXPECT_TRUE(SpinShown());
  EXPECT_EQ(menu->goldText->text(), "5,000");
}

}  // namespace
