/*
 * Drives the simulated ad service frame by frame and compares the exact order of the reports it
 * sends. Calls to the service only queue their reports, and the engine's tick delivers them at the
 * end of the frame, so the tests follow one pattern: call, tick, then take what the recorder
 * heard. The first fixture has no UI and lets videos end by time; the second adds input and a UI,
 * so that a player can tap the overlay's buttons.
 */
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/SimulatedAdService.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::AdOutcome;
using engine::ShowResult;

// With this fixed step, waiting times turn into frame counts: half a second is 30 frames.
constexpr float FRAME = 1.0f / 60.0f;

// Writes down every report with the frame it arrived in, and whether it came while the test was
// inside a call to the service.
class Recorder : public engine::AdServiceListener {
 public:
  explicit Recorder(engine::Engine& engine) : engine_(engine) {}

  void OnAdsReady(std::string_view placementId) override {
    Add("ready " + std::string(placementId));
  }
  void OnAdsDidError(std::string_view message) override { Add("error " + std::string(message)); }
  void OnAdsDidStart(std::string_view placementId) override {
    Add("start " + std::string(placementId));
  }
  void OnAdsDidFinish(std::string_view placementId, ShowResult result) override {
    Add("finish " + std::string(placementId) + " " + engine::ShowResultName(result));
  }

  // Hands over the reports and empties the list, so that each check sees only what came since the
  // last one. The frames list is left alone and keeps growing, so after a Take() the two no longer
  // match by index.
  std::vector<std::string> Take() { return std::exchange(reports, {}); }

  std::vector<std::string> reports;
  std::vector<int> frames;
  bool insideCall = false;
  bool heardInsideCall = false;

 private:
  void Add(std::string text) {
    reports.push_back(std::move(text));
    frames.push_back(engine_.time().frameCount());
    // Once set, this stays set, so one check at the end of a test covers all the reports before
    // it.
    heardInsideCall = heardInsideCall || insideCall;
  }
  engine::Engine& engine_;
};

// Sets up an engine, a recorder and, once Make() is called, a service. The service is declared
// last and so is destroyed first, while the engine and the recorder it refers to still exist.
class AdServiceTest : public ::testing::Test {
 protected:
  void Make(engine::AdSimulation settings) {
    service = std::make_unique<engine::SimulatedAdService>(engine, std::move(settings));
    service->AddListener(recorder);
  }
  void Frame() { engine.Tick(FRAME); }
  // Marks the time spent inside the call, so that a report delivered straight from Show() would be
  // noticed.
  void Show() {
    recorder.insideCall = true;
    service->Show("rewardedVideo");
    recorder.insideCall = false;
  }
  // Frames until the recorder heard something, at most limit.
  int FramesUntilReport(int limit) {
    // Always plays at least one frame, and returns 1 if older reports are still waiting to be
    // taken, so call Take() first when the count matters. A result of -1 means nothing came.
    for (int i = 1; i <= limit; ++i) {
      Frame();
      if (!recorder.reports.empty()) {
        return i;
      }
    }
    return -1;
  }

  engine::Engine engine;
  Recorder recorder{engine};
  std::unique_ptr<engine::SimulatedAdService> service;
};

TEST_F(AdServiceTest, HeadlessOutcomesComeFromTheSettings) {
  struct Case {
    AdOutcome outcome;
    std::vector<std::string> end;
  };
  // A failed video sends an error and a failed finish as well. After each of the three endings the
  // service is ready for another video.
  const std::vector<Case> cases = {
      {AdOutcome::Ready, {"finish rewardedVideo Finished", "ready rewardedVideo"}},
      {AdOutcome::Skip, {"finish rewardedVideo Skipped", "ready rewardedVideo"}},
      {AdOutcome::Fail,
       {"error Video failed to play", "finish rewardedVideo Failed", "ready rewardedVideo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::AdOutcomeName(c.outcome));
    Make({.outcome = c.outcome, .delaySeconds = 0.5f});
    EXPECT_FALSE(service->IsReady()) << "not before it is initialised";
    service->Initialize("game-1", false);
    EXPECT_TRUE(service->IsReady());
    EXPECT_TRUE(service->IsReady("rewardedVideo"));
    Frame();
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"ready rewardedVideo"});

    Show();
    EXPECT_TRUE(service->isShowing());
    EXPECT_FALSE(service->IsReady()) << "one video at a time";
    Frame();
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"start rewardedVideo"});
    // The tick above has already moved the clock by one frame; taking it off gives the time at
    // which Show() was called.
    const float started = engine.time().time() - FRAME;
    const int frames = FramesUntilReport(120);
    ASSERT_GT(frames, 0);
    const float played = engine.time().time() - started;
    // The small tolerance allows for rounding in the summed float time. The result may come up to
    // one frame late, but not early.
    EXPECT_GE(played, 0.5f - 1e-4f);
    EXPECT_LT(played, 0.5f + FRAME + 1e-4f) << "the result comes in the first frame after 0.5 s";
    EXPECT_EQ(recorder.Take(), c.end);
    EXPECT_FALSE(service->isShowing());
    EXPECT_TRUE(service->IsReady()) << "the next video is ready";
    EXPECT_FALSE(recorder.heardInsideCall);
    // Make() builds the new service before the assignment destroys the old one, so without this
    // two services would live on one engine for a moment.
    service.reset();
  }
}

TEST_F(AdServiceTest, NeverIsNeverReadyAndAShowFails) {
  Make({.outcome = AdOutcome::Never});
  service->Initialize("game-1", false);
  // 300 frames are five seconds of game time.
  for (int i = 0; i < 300; ++i) {
    Frame();
    ASSERT_FALSE(service->IsReady());
  }
  EXPECT_TRUE(recorder.Take().empty()) << "no ready report";
  Show();
  Frame();
  EXPECT_EQ(recorder.Take(),
            (std::vector<std::string>{"error No video ready for placement: rewardedVideo",
                                      "finish rewardedVideo Failed"}));
  EXPECT_FALSE(service->isShowing());

  // The outcome can change while the service runs: it is ready at once, but the report of it waits
  // for the next frame.
  service->SetOutcome(AdOutcome::Ready);
  EXPECT_TRUE(service->IsReady());
  Frame();
  EXPECT_EQ(recorder.Take(), std::vector<std::string>{"ready rewardedVideo"});
}

TEST_F(AdServiceTest, ReportsArriveAtTheEndOfTheFrameNeverInsideACall) {
  // With no delay a video can start and finish in the same frame, which puts all its reports into
  // one list.
  Make({.delaySeconds = 0.0f});
  // A component asks for the video from its per-frame step, a report answers with another ask.
  struct Asker : engine::Component {
    std::function<void()> onUpdate;
    void Update() override {
      if (onUpdate) {
        // The hook is cleared before it runs, so the component asks for one video and not for one
        // every frame.
        std::exchange(onUpdate, nullptr)();
      }
    }
  };
  auto& asker = engine.scene().CreateObject("asker").AddComponent<Asker>();
  // Asks for another video from inside each finish report and marks that call, so an answer given
  // before Show() returns would be caught.
  struct Reasker : Recorder {
    using Recorder::Recorder;
    engine::AdService* service = nullptr;
    void OnAdsDidFinish(std::string_view placementId, ShowResult result) override {
      Recorder::OnAdsDidFinish(placementId, result);
      insideCall = true;
      service->Show("again");
      insideCall = false;
    }
  } reasker(engine);
  reasker.service = service.get();
  service->AddListener(reasker);

  recorder.insideCall = true;
  service->Initialize("game-1", true);
  recorder.insideCall = false;
  EXPECT_TRUE(recorder.reports.empty()) << "the ready report waits for the end of the frame";
  EXPECT_EQ(service->pendingReports(), 1u);
  asker.onUpdate = [&] {
    recorder.insideCall = true;
    service->Show("rewardedVideo");
    recorder.insideCall = false;
    EXPECT_TRUE(recorder.reports.empty());
  };
  Frame();
  const int frame = engine.time().frameCount();
  // The first entry is the ready report still queued from Initialize(); the other three belong to
  // the video asked for in Update.
  EXPECT_EQ(recorder.Take(),
            (std::vector<std::string>{"ready rewardedVideo", "start rewardedVideo",
                                      "finish rewardedVideo Finished", "ready rewardedVideo"}))
      << "asked in Update, told in the same frame's EndFrame";
  Frame();
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"start again", "finish again Finished",
                                                       "ready rewardedVideo"}))
      << "asked from inside a report: told the next frame";
  // Works after Take() because the frame numbers are not cleared with the reports.
  EXPECT_EQ(recorder.frames.back(), frame + 1);
  EXPECT_FALSE(recorder.heardInsideCall);
  EXPECT_FALSE(reasker.heardInsideCall);
  // The reasker is a local and dies before the fixture's service, which must not keep a pointer to
  // it.
  service->RemoveListener(reasker);
}

TEST_F(AdServiceTest, RefusedRequestsSayWhy) {
  engine::LogCapture log;
  Make({});
  // Asked before Initialize(), so the request is refused with an error and a failed finish. A
  // caller waiting for a finish still gets one.
  Show();
  Frame();
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"error Ad service is not initialised",
                                                       "finish rewardedVideo Failed"}));

  // The empty id leaves the service uninitialised, so the next call with a real id still works.
  // The call after that is ignored, and the first id and test mode stay.
  service->Initialize("", false);
  EXPECT_FALSE(service->isInitialized());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Ad service needs a game id"));
  service->Initialize("game-1", false);
  service->Initialize("game-2", true);
  EXPECT_EQ(service->gameId(), "game-1");
  EXPECT_FALSE(service->testMode());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Ad service already initialised"));
  Frame();
  // Drops the ready report, so that the next list starts with the showing.
  recorder.Take();

  EXPECT_FALSE(service->IsReady("")) << "an empty placement is never ready";
  // The first request starts a video and the second meets it running. A failed finish for the
  // second would carry the same placement and look like the end of the first.
  Show();
  Show();
  Frame();
  EXPECT_EQ(recorder.Take(),
            (std::vector<std::string>{"start rewardedVideo",
                                      "error A video is already showing; not showing "
                                      "rewardedVideo"}))
      << "the second request is refused without a result of its own";
  FramesUntilReport(60);
  EXPECT_EQ(recorder.Take(),
            (std::vector<std::string>{"finish rewardedVideo Finished", "ready rewardedVideo"}));

  // Lets the old service go before Make() builds the next, as in the outcomes test.
  service.reset();
  Make({.supported = false});
  service->Initialize("game-1", false);
  EXPECT_FALSE(service->isInitialized());
  EXPECT_FALSE(service->IsReady());
}

TEST_F(AdServiceTest, ListenersThatLeaveOrFailDoNotStopTheOthers) {
  Make({});
  engine::LogCapture log;
  struct Leaver : Recorder {
    using Recorder::Recorder;
    engine::AdService* service = nullptr;
    Recorder* next = nullptr;
    void OnAdsReady(std::string_view placementId) override {
      Recorder::OnAdsReady(placementId);
      // Removes the listener whose turn is next and then throws, so a single report tests both a
      // list that changes during delivery and an exception from a listener.
      service->RemoveListener(*next);
      throw std::runtime_error("listener broke");
    }
  } leaver(engine);
  Recorder last(engine);
  leaver.service = service.get();
  leaver.next = &last;
  // Make() has already added the recorder; taking it out and adding it again puts it behind the
  // other two. It then hears the report only if delivery goes on after the exception.
  service->RemoveListener(recorder);
  service->AddListener(leaver);
  service->AddListener(last);
  service->AddListener(recorder);
  service->AddListener(recorder);  // once only
  service->Initialize("game-1", false);
  Frame();
  EXPECT_EQ(leaver.reports.size(), 1u);
  EXPECT_TRUE(last.reports.empty()) << "removed while the report went round";
  EXPECT_EQ(recorder.reports.size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "listener broke"));
  // The other local listener was already removed during the report, so only this one is left to
  // take out before both are destroyed.
  service->RemoveListener(leaver);
}

TEST_F(AdServiceTest, TheServiceIsTheEnginesWhileItLives) {
  Make({});
  EXPECT_EQ(engine.Find<engine::AdService>(), service.get());
  service.reset();
  EXPECT_EQ(engine.Find<engine::AdService>(), nullptr);
  // Passes if the tick runs through without the destroyed service.
  Frame();  // no longer in the frame
}

// In a window: the overlay plays the video and the player ends it.
class AdOverlayTest : public AdServiceTest {
 protected:
  // Plays the setup up to a ready service and takes the ready report, so that the tests' lists
  // start with their own showing. The engine belongs to the base class and so exists before the
  // input and the UI are built on it.
  AdOverlayTest() : input(engine), ui(engine) {
    engine.SetScreenSize({1080, 1920});
    Make({.overlay = true, .overlaySeconds = 3.0f});
    service->Initialize("game-1", false);
    Frame();
    recorder.Take();
  }
  // Presses and releases at the centre of the named widget, with a frame after each so that the UI
  // sees them as separate steps. A failed ASSERT leaves only this helper; the test itself goes on.
  void Tap(const std::string& name) {
    const auto widget = ui.FindWidget(name);
    ASSERT_TRUE(widget) << name;
    ASSERT_TRUE(widget->reachable) << name;
    const engine::Vector2 centre{widget->rect.x + widget->rect.width / 2,
                                 widget->rect.y + widget->rect.height / 2};
    input.InjectPress(centre);
    Frame();
    input.InjectRelease(centre);
    Frame();
  }

  engine::Input input;
  engine::UiSystem ui;
};

TEST_F(AdOverlayTest, SkipEndsItSkippedAndTheGameBeneathGetsNoTouch) {
  engine::Canvas& game = engine::UiBuilder::CreateCanvas(engine.scene(), "Game");
  engine::Button& under = engine::UiBuilder::CreateButton("Under", game.transform(), "Under");
  // Stretched over its whole parent, the button lies beneath the overlay wherever the test taps,
  // so a touch that leaked through would raise the count.
  under.gameObject().GetComponent<engine::RectTransform>()->StretchToParent();
  int underClicks = 0;
  under.onClick.Add([&] { ++underClicks; });

  Show();
  Frame();
  EXPECT_EQ(recorder.Take(), std::vector<std::string>{"start rewardedVideo"});
  EXPECT_TRUE(service->overlayShown());
  EXPECT_FALSE(ui.FindWidget("AdCloseButton")) << "no reward before the countdown ran out";
  EXPECT_TRUE(ui.IsPointerOverUI(engine::Vector2{540, 300}));
  EXPECT_FALSE(ui.FindWidget("Under")->reachable) << "the overlay covers the game";
  // This tap lands on the video and not on a button: it must neither reach the game nor end the
  // showing.
  input.InjectPress({540, 300});
  Frame();
  input.InjectRelease({540, 300});
  Frame();
  EXPECT_EQ(underClicks, 0);
  EXPECT_TRUE(recorder.reports.empty());

  Tap("AdSkipButton");
  EXPECT_EQ(recorder.Take(),
            (std::vector<std::string>{"finish rewardedVideo Skipped", "ready rewardedVideo"}));
  EXPECT_FALSE(service->overlayShown());
  // The overlay counts as hidden straight after the tap; its widgets and objects are looked for
  // one frame later.
  Frame();
  EXPECT_FALSE(ui.FindWidget("AdSkipButton"));
  EXPECT_EQ(engine.scene().Find("AdOverlay"), nullptr) << "its objects are gone";
  EXPECT_EQ(underClicks, 0);
}

TEST_F(AdOverlayTest, CloseAfterTheCountdownEndsItFinished) {
  Show();
  // 170 frames are about 2.83 of the 3 seconds, so the skip button must still be there. The 12
  // frames further down make 182, about 3.03 seconds, just past the end.
  for (int i = 0; i < 60 * 3 - 10; ++i) {
    Frame();
  }
  EXPECT_TRUE(ui.FindWidget("AdSkipButton"));
  EXPECT_FALSE(ui.FindWidget("AdCloseButton"));
  for (int i = 0; i < 12; ++i) {
    Frame();
  }
  EXPECT_FALSE(ui.FindWidget("AdSkipButton"));
  EXPECT_EQ(recorder.Take(), std::vector<std::string>{"start rewardedVideo"})
      << "the countdown alone ends nothing: the player closes it";
  Tap("AdCloseButton");
  EXPECT_EQ(recorder.Take(),
            (std::vector<std::string>{"finish rewardedVideo Finished", "ready rewardedVideo"}));
}

TEST_F(AdOverlayTest, AnOverlayDestroyedByOthersFailsTheShowing) {
  Show();
  Frame();
  engine::GameObject* overlay = engine.scene().Find("AdOverlay");
  ASSERT_NE(overlay, nullptr);
  // Removes the overlay behind the service's back. The service has to notice in the next frame and
  // end the showing as failed, or the caller would wait for a finish for ever.
  engine.scene().DestroyImmediate(*overlay);
  Frame();
  // The start report comes from the frame before the overlay was destroyed, since nothing was
  // taken in between.
  EXPECT_EQ(recorder.Take(),
            (std::vector<std::string>{"start rewardedVideo", "error Video overlay destroyed",
                                      "finish rewardedVideo Failed", "ready rewardedVideo"}));
}

// This fixture has no UI system, so the service warns and falls back to ending the video after
// delaySeconds, here 0.1 seconds or about six frames.
TEST_F(AdServiceTest, WithoutAUiTheOverlayVideoEndsByItself) {
  engine::LogCapture log;
  Make({.delaySeconds = 0.1f, .overlay = true});
  service->Initialize("game-1", false);
  Show();
  EXPECT_FALSE(service->overlayShown());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No UI to show the video on"));
  // Show() was called before any frame ran, so the first frame already brings the waiting reports.
  // They are thrown away, and the next report to come is the finish.
  FramesUntilReport(5);
  recorder.Take();
  EXPECT_GT(FramesUntilReport(10), 0);
  EXPECT_EQ(recorder.Take().front(), "finish rewardedVideo Finished");
}

}  // namespace
