/*
 * Plays rewarded videos against a simulated ad service and checks when they start, when they pay
 * and how waiting ends. A press on the button goes through the manager to the service; the
 * service's reports come back to the manager, which runs the stored reward, and to a counter that
 * notes each start. Time moves only when a test ticks the engine, so delays can be checked to
 * within a frame or two. The fixture runs one frame after setup, because the manager initialises
 * the service in that frame.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ads/SimulatedAdService.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiText.h"
#include "game/ads/TestAdsButton.h"
#include "game/ads/VideoAdsButton.h"
#include "game/ads/VideoAdsManager.h"
#include "game/core/GameDelegate.h"

namespace {

using engine::AdOutcome;
using engine::LogLevel;
using engine::ShowResult;

constexpr float FRAME = 1.0f / 60.0f;

// Counts the videos the service started and when.
struct StartCounter : engine::AdServiceListener {
  explicit StartCounter(engine::Engine& engine) : engine(engine) {}
  void OnAdsReady(std::string_view /*placementId*/) override {}
  void OnAdsDidError(std::string_view /*message*/) override {}
  void OnAdsDidStart(std::string_view placementId) override {
    // Stores a copy of the characters, as a string_view does not own them.
    placements.emplace_back(placementId);
    times.push_back(engine.time().time());
  }
  void OnAdsDidFinish(std::string_view /*placementId*/, ShowResult /*result*/) override {}
  engine::Engine& engine;
  std::vector<std::string> placements;
  std::vector<float> times;
};

// A scene with the ad service, the manager and one video button with its loading label, set up
// as a menu does: the reward through Init.
class VideoAdsTest : public ::testing::Test {
 protected:
  // The half-second delay is why the tests let 0.6 seconds pass for a video to end.
  VideoAdsTest() : service(engine, {.outcome = AdOutcome::Ready, .delaySeconds = 0.5f}) {
    service.AddListener(starts);
    manager = &engine.scene().CreateObject("VideoAdsManager").AddComponent<game::VideoAdsManager>();
    engine::Canvas& canvas = engine::UiBuilder::CreateCanvas(engine.scene(), "Canvas");
    engine::RectTransform& box =
        engine::UiBuilder::CreateElement("VideoButton", canvas.transform());
    button = &box.gameObject().AddComponent<game::VideoAdsButton>();
    button->loadingText = &engine::UiBuilder::CreateText("Loading", box.transform(), "Loading");
    button->loadingText->gameObject().SetActive(false);
    game::GameDelegate reward;
    reward.Add([this] { ++rewards; });
    button->Init(reward);
    Frame();  // the manager starts and initialises the service
  }
  // Taken out before the members go: starts is declared after service and so is destroyed first,
  // which would leave the service with a dangling listener.
  ~VideoAdsTest() override { service.RemoveListener(starts); }

  void Frame() { engine.Tick(FRAME); }
  // Runs whole frames until the time is reached. The small slack keeps rounding in the summed time
  // from adding a frame: 0.5 seconds should take 30.
  void SecondsPass(float seconds) {
    const float until = engine.time().time() + seconds;
    while (engine.time().time() < until - 1e-4f) {
      Frame();
    }
  }
  bool LoadingShown() const { return button->loadingText->gameObject().activeSelf(); }

  engine::Engine engine;
  engine::SimulatedAdService service;
  StartCounter starts{engine};
  game::VideoAdsManager* manager = nullptr;
  game::VideoAdsButton* button = nullptr;
  int rewards = 0;
};

TEST_F(VideoAdsTest, TheManagerInitialisesTheServiceWithTheGameIdSetting) {
  EXPECT_TRUE(service.isInitialized());
  EXPECT_EQ(service.gameId(), SKYLEAP_ADS_GAME_ID);
  EXPECT_FALSE(service.testMode());
  EXPECT_EQ(game::VideoAdsManager::Instance(), manager);
  EXPECT_TRUE(manager->IsReady());
}

TEST_F(VideoAdsTest, APressWithAVideoReadyShowsItAtOnceAndRewardsWhenWatched) {
  engine::LogCapture log;
  const float pressed = engine.time().time();
  // With a video ready the first check succeeds inside this call, so there is no wait and no
  // label; the start report follows in the next frame.
  button->ShowAds();
  EXPECT_FALSE(LoadingShown());
  EXPECT_FALSE(button->isWaiting());
  EXPECT_TRUE(service.isShowing());
  Frame();
  EXPECT_EQ(starts.placements, std::vector<std::string>{"rewardedVideo"});
  EXPECT_NEAR(starts.times.front(), pressed + FRAME, 1e-4f);
  EXPECT_EQ(rewards, 0) << "not before the video was watched";
  SecondsPass(0.6f);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(starts.placements.size(), 1u);
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.level, LogLevel::Info) << line.text;
  }
}

// The button checks at once, then after one and after two seconds; the third failed check
// makes it give up at three seconds, silently.
TEST_F(VideoAdsTest, ReadinessIsCheckedThreeTimesOneSecondApart) {
  struct Case {
    float readyAfter;
    std::optional<float> shownAt;
  };
  // Checks fall at 0, 1 and 2 seconds. Ready at 0.5 is seen at 1, ready at 1.5 is seen at 2, and
  // ready at 2.5 comes after the last check, so no video starts.
  const std::vector<Case> cases = {{0.5f, 1.0f}, {1.5f, 2.0f}, {2.5f, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.readyAfter);
    service.SetOutcome(AdOutcome::Never);
    starts.times.clear();
    engine::LogCapture log;
    const float pressed = engine.time().time();
    button->ShowAds();
    EXPECT_TRUE(LoadingShown());
    EXPECT_TRUE(button->isWaiting());
    SecondsPass(c.readyAfter);
    EXPECT_TRUE(LoadingShown());
    service.SetOutcome(AdOutcome::Ready);
    // Brings every round to 3.2 seconds after the press, just past the point of giving up at 3.
    SecondsPass(3.2f - c.readyAfter);
    EXPECT_FALSE(LoadingShown());
    EXPECT_FALSE(button->isWaiting());
    if (c.shownAt) {
      ASSERT_EQ(starts.times.size(), 1u);
      EXPECT_NEAR(starts.times[0] - pressed, *c.shownAt, 2 * FRAME);
    } else {
      EXPECT_TRUE(starts.times.empty()) << "gave up after the third check";
      for (const auto& line : log.lines()) {
        EXPECT_EQ(line.level, LogLevel::Info) << line.text << ": giving up is silent";
      }
    }
    SecondsPass(1.0f);  // any video ends
  }
  button->ShowAds();
  EXPECT_TRUE(service.isShowing()) << "after giving up a press works again";
}

TEST_F(VideoAdsTest, TheLabelStaysForAboutThreeSecondsWhenNoVideoComes) {
  service.SetOutcome(AdOutcome::Never);
  button->ShowAds();
  // 2.95 and 3.05 seconds lie on either side of the end of the wait.
  SecondsPass(2.95f);
  EXPECT_TRUE(LoadingShown());
  SecondsPass(0.1f);
  EXPECT_FALSE(LoadingShown());
  EXPECT_TRUE(starts.times.empty());
  EXPECT_EQ(rewards, 0);
}

TEST_F(VideoAdsTest, PressesWhileWaitingAreIgnored) {
  service.SetOutcome(AdOutcome::Never);
  const float pressed = engine.time().time();
  button->ShowAds();
  SecondsPass(0.5f);
  // If a press restarted the wait, its checks would fall at 1.5 and 2.5; if it opened a second
  // wait, more than one check could find the video. Ready comes at 1.2, so the first press's check
  // at 2 must be the one that starts it.
  button->ShowAds();
  button->ShowAds();
  SecondsPass(0.7f);
  service.SetOutcome(AdOutcome::Ready);
  SecondsPass(2.5f);
  ASSERT_EQ(starts.times.size(), 1u) << "one wait, one video";
  EXPECT_NEAR(starts.times[0] - pressed, 2.0f, 2 * FRAME) << "the first press's third check";
  EXPECT_EQ(rewards, 1);
}

TEST_F(VideoAdsTest, OnlyAVideoWatchedToTheEndRewards) {
  struct Case {
    AdOutcome outcome;
    LogLevel level;
    std::string line;
  };
  const std::vector<Case> cases = {
      {AdOutcome::Skip, LogLevel::Warning, "Video was skipped - Do NOT reward the player"},
      {AdOutcome::Fail, LogLevel::Error, "Video failed to show"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    service.SetOutcome(c.outcome);
    engine::LogCapture log;
    button->ShowAds();
    SecondsPass(0.6f);
    EXPECT_TRUE(log.Contains(c.level, c.line));
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(button->isWaiting()) << "the player may press again";
  }
  engine::LogCapture log;
  // A result the manager has no message for, sent to it directly: it is logged by number and must
  // not pay.
  manager->OnAdsDidFinish("rewardedVideo", static_cast<ShowResult>(7));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Video result: 7"));
  EXPECT_EQ(rewards, 0);

  service.SetOutcome(AdOutcome::Ready);
  button->ShowAds();
  SecondsPass(0.6f);
  // Just 1: the rewards of the skipped and the failed press must not be left over and paid along
  // with this one.
  EXPECT_EQ(rewards, 1) << "the press after a failed video pays";
}

TEST_F(VideoAdsTest, AWatchedVideoPaysOnceEvenWhenReportedAgain) {
  button->ShowAds();
  SecondsPass(0.6f);
  ASSERT_EQ(rewards, 1);
  manager->OnAdsDidFinish("rewardedVideo", ShowResult::Finished);
  manager->OnAdsDidFinish("rewardedVideo", ShowResult::Finished);
  EXPECT_EQ(rewards, 1) << "a repeated report pays nothing";

  // A reward that asks for the next video keeps that video's own reward.
  int second = 0;
  // This reward runs while the manager is still handling the end of its video, and it hands over
  // the next one there. Were the manager to drop its stored reward after calling it, the new one
  // would be lost and second would stay 0.
  game::GameDelegate first;
  first.Add([&] {
    ++rewards;
    game::GameDelegate next;
    next.Add([&] { ++second; });
    manager->ShowAds(next);
  });
  manager->ShowAds(first);
  // The first video ends after about 0.5 seconds and the next one is requested then, so that one
  // is still running here; the second wait brings it to its end.
  SecondsPass(0.6f);
  EXPECT_EQ(rewards, 2);
  EXPECT_EQ(second, 0);
  SecondsPass(0.6f);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(rewards, 2);
  EXPECT_EQ(starts.placements.size(), 3u);
}

TEST_F(VideoAdsTest, AButtonThatWentInactiveOrWasResetTakesPressesAgain) {
  const std::vector<std::string> ways = {"inactive", "reset"};
  for (const std::string& way : ways) {
    SCOPED_TRACE(way);
    service.SetOutcome(AdOutcome::Never);
    starts.times.clear();
    button->ShowAds();
    SecondsPass(0.5f);
    if (way == "inactive") {
      button->gameObject().SetActive(false);  // the menu closed
    } else {
      button->Reset();  // the menu opened again
    }
    EXPECT_FALSE(button->isWaiting());
    EXPECT_FALSE(LoadingShown());
    service.SetOutcome(AdOutcome::Ready);
    // Long enough for the checks at 1 and 2 seconds of the abandoned wait, which would now find a
    // video ready.
    SecondsPass(3.0f);
    EXPECT_TRUE(starts.times.empty()) << "the wait given up shows nothing later";
    button->gameObject().SetActive(true);
    EXPECT_FALSE(LoadingShown());
    button->ShowAds();
    EXPECT_TRUE(service.isShowing()) << "the button is not deaf";
    SecondsPass(0.6f);
  }
  EXPECT_EQ(rewards, 2);
}

TEST_F(VideoAdsTest, TheConsoleSeesReadyAndShowing) {
  using Json = nlohmann::ordered_json;
  EXPECT_EQ(game::VideoAdsManager::ConsoleState(), (Json{{"ready", true}, {"showing", false}}));
  button->ShowAds();
  EXPECT_EQ(game::VideoAdsManager::ConsoleState(), (Json{{"ready", false}, {"showing", true}}));
  SecondsPass(0.6f);
  // Comparing the text also fixes the key order, ready before showing.
  EXPECT_EQ(game::VideoAdsManager::ConsoleState().dump(), R"({"ready":true,"showing":false})");
  // ConsoleState is static and must still answer when the scene has no manager.
  engine.scene().DestroyImmediate(manager->gameObject());
  EXPECT_EQ(game::VideoAdsManager::ConsoleState(), (Json{{"ready", false}, {"showing", false}}));
}

TEST_F(VideoAdsTest, TheTestButtonOnlyLogs) {
  auto& test = engine.scene().CreateObject("TestAds").AddComponent<game::TestAdsButton>();
  service.SetOutcome(AdOutcome::Never);
  engine::LogCapture log;
  test.OnTestAdsButtonClick();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "NOT READY"));
  EXPECT_FALSE(service.isShowing());

  service.SetOutcome(AdOutcome::Ready);
  log.Clear();
  test.OnTestAdsButtonClick();
  EXPECT_TRUE(service.isShowing());
  SecondsPass(0.6f);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Video Ads shown, give reward"));
  EXPECT_EQ(rewards, 0);
}

TEST(VideoAdsManager, InstanceIsTheActiveManagerOfTheScene) {
  engine::Engine engine;
  EXPECT_EQ(game::VideoAdsManager::Instance(), nullptr);
  // The hidden manager stays in the scene to the end, so each null below also shows that it is
  // passed over.
  engine::GameObject& hidden = engine.scene().CreateObject("Hidden");
  hidden.AddComponent<game::VideoAdsManager>();
  hidden.SetActive(false);
  EXPECT_EQ(game::VideoAdsManager::Instance(), nullptr) << "only an active one";
  auto& first = engine.scene().CreateObject("First").AddComponent<game::VideoAdsManager>();
  EXPECT_EQ(game::VideoAdsManager::Instance(), &first);
  engine.scene().DestroyImmediate(first.gameObject());
  EXPECT_EQ(game::VideoAdsManager::Instance(), nullptr);
  // A destroyed manager must not block a later one: the lookup has to find the new object rather
  // than an old pointer.
  auto& second = engine.scene().CreateObject("Second").AddComponent<game::VideoAdsManager>();
  EXPECT_EQ(game::VideoAdsManager::Instance(), &second);
}

// Without a service, or where it is not supported: nothing is ever ready, a button gives up.
TEST(VideoAdsManager, WithoutAWorkingServiceNothingIsShown) {
  for (const bool haveService : {false, true}) {
    SCOPED_TRACE(haveService);
    engine::Engine engine;
    // Declared after engine so it is destroyed first, and left empty in the first round to run
    // without a service.
    std::optional<engine::SimulatedAdService> service;
    if (haveService) {
      service.emplace(engine, engine::AdSimulation{.supported = false});
    }
    engine::LogCapture log;
    auto& manager =
        engine.scene().CreateObject("VideoAdsManager").AddComponent<game::VideoAdsManager>();
    auto& button = engine.scene().CreateObject("Button").AddComponent<game::VideoAdsButton>();
    int rewards = 0;
    game::GameDelegate reward;
    reward.Add([&] { ++rewards; });
    button.Init(reward);
    engine.Tick(FRAME);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Video ads are not supported here"));
    EXPECT_FALSE(manager.IsReady());
    EXPECT_FALSE(manager.IsShowing());
    button.ShowAds();
    EXPECT_TRUE(button.isWaiting());
    // 200 frames are about 3.3 seconds, past the 3 at which the button gives up.
    for (int i = 0; i < 200; ++i) {
      engine.Tick(FRAME);
    }
    EXPECT_FALSE(button.isWaiting());
    manager.ShowAds(reward);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No ad service: no video shown"));
    EXPECT_EQ(rewards, 0);
    if (service) {
      EXPECT_FALSE(service->isInitialized());
    }
  }
}

// The service may go before the scene does (the app stops its services first).
TEST(VideoAdsManager, AServiceThatWentAwayIsLetGo) {
  engine::Engine engine;
  // Held by pointer so the test can destroy it while the engine and manager live on.
  auto service = std::make_unique<engine::SimulatedAdService>(engine);
  auto& manager =
      engine.scene().CreateObject("VideoAdsManager").AddComponent<game::VideoAdsManager>();
  engine.Tick(FRAME);
  ASSERT_TRUE(manager.IsReady());
  service.reset();
  EXPECT_FALSE(manager.IsReady());
  EXPECT_FALSE(manager.IsShowing());
  // One more frame with the service gone: nothing still in the scene may reach for it.
  engine.Tick(FRAME);
}

}  // namespace
