/*
 * Checks the score popup from end to end: its text, where it appears, how it moves and how it is
 * recycled. The fixture's tests take popups from a pool, call Init with a world point and score
 * data, then tick the engine by fixed frames and read the state back. World points become canvas
 * units through the tagged main camera, so the expected positions follow from its size and place.
 * The last test renders two popups through a headless backend and counts coloured pixels.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/core/AudioSOGameEvent.h"
#include "game/core/AudioSOGameEventListener.h"
#include "game/core/DynamicPoolSO.h"
#include "game/gameplay/ScoreEffect.h"
#include "game/scene/PopupTemplate.h"

namespace {

using engine::Vector2;
using game::PopupTemplate;
using game::ScoreData;
using game::ScoreEffect;

// The in-play display on a plain canvas (1080 x 1920 screen: one canvas unit
// per pixel), over a camera of size 10 (96 canvas units per world unit), popups
// from the pool as the display takes them.
class ScoreEffectTest : public ::testing::Test {
 protected:
  // The camera shows 20 world units over 1920 pixels, which gives the 96 canvas units per world
  // unit; 1080 / 96 makes the view 11.25 wide, centred on (5.5, 1).
  ScoreEffectTest() : ui(engine) {
    engine::GameObject& cameraObject = engine.scene().CreateObject("Main Camera");
    cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    camera = &cameraObject.AddComponent<engine::Camera>();
    camera->SetOrthographicSize(10.0f);
    camera->transform().SetPosition({5.5f, 1.0f, -10.0f});
    engine::Canvas& canvas = engine::UiBuilder::CreateCanvas(engine.scene(), "Canvas");
    display = &engine::UiBuilder::CreateElement("InGameUi", canvas.transform());
    display->StretchToParent();

    auto& sounds = engine.assets().Create<game::AudioSOGameEvent>("audioPlaySfxEvent");
    engine::Scene::Batch batch(engine.scene());
    auto& listener =
        engine.scene().CreateObject("Audio").AddComponent<game::AudioSOGameEventListener>();
    listener.Event = &sounds;
    listener.Response.Add([this](const game::AudioSO* sound) { played.push_back(sound); });
    PopupTemplate::Settings settings;
    settings.audioPlaySfxEvent = &sounds;
    settings.scorePointAudioSO = scoreSound;
    settings.dynamicPoolSO = &pool;
    // Only the bonus key has a real translation. Another key would come back in brackets, so a
    // popup that looked up the wrong one would fail the text comparison.
    settings.translator = [](std::string_view key) {
      return key == "BONUS!" ? std::string("Bonus!!") : "[" + std::string(key) + "]";
    };
    popupTemplate = engine::TemplateOf<ScoreEffect>(
        &PopupTemplate::Register(engine.assets(), "ScoreEffect", settings));
  }

  // What the display does with the score trigger's popup request.
  ScoreEffect& Spawn(Vector2 world, ScoreData data) {
    ScoreEffect* popup = pool.GetObjectFromPool(popupTemplate, &display->transform(), 100);
    popup->Init(world, data);
    return *popup;
  }

  static Vector2 At(const ScoreEffect& popup) {
    return popup.gameObject().GetComponent<engine::RectTransform>()->anchoredPosition();
  }

  void Frame() { engine.Tick(1.0f / 60.0f); }

  // Members are built in this order: ui takes the engine and pool's initializer creates an asset
  // in it, so engine has to come first. It is then also destroyed last.
  engine::Engine engine;
  engine::UiSystem ui;
  engine::Camera* camera = nullptr;
  engine::RectTransform* display = nullptr;
  game::DynamicPoolSO& pool = engine.assets().Create<game::DynamicPoolSO>("Dynamic Pool SO");
  // Only ever compared, never read: the popup hands the sound definition on as
  // it is.
  const game::AudioSO* scoreSound = reinterpret_cast<const game::AudioSO*>(&pool);
  std::vector<const game::AudioSO*> played;
  engine::TemplateOf<ScoreEffect> popupTemplate;
};

// A second value of 2 or more gives the bonus line with both numbers; 1 and 0 give a plain plus
// and the points.
TEST_F(ScoreEffectTest, ShowsThePointsOrTheBonusLine) {
  struct Case {
    ScoreData data;
    const char* text;
  };
  const Case cases[] = {
      {{1, 1}, "+1"},            // stage 1, the next building
      {{3, 1}, "+3"},            // stage 3, the next building
      {{1, 2}, "Bonus!!\n1x2"},  // stage 1, one building skipped
      {{4, 3}, "Bonus!!\n4x3"},
      {{1234, 1}, "+1,234"},  // digit grouping
      {{1234, 12}, "Bonus!!\n1,234x12"},
      {{5, 0}, "+5"},  // the base score, not the points booked
  };
  for (const Case& c : cases) {
    // No frame runs in this loop, so no popup times out and all seven stay shown at once.
    // PopupTexts further down relies on that and has to list them in spawn order.
    const ScoreEffect& popup = Spawn({5.5f, 3.0f}, c.data);
    EXPECT_EQ(popup.scoreText->text(), c.text);
  }
  EXPECT_EQ(played.size(), std::size(cases));
  EXPECT_EQ(played.front(), scoreSound);
  std::vector<std::string> texts;
  for (const Case& c : cases) {
    texts.emplace_back(c.text);
  }
  EXPECT_EQ(ScoreEffect::PopupTexts(engine.scene()), texts);
  EXPECT_EQ(ScoreEffect::FormatText({1, 2}, nullptr), "BONUS!\n1x2");
}

TEST_F(ScoreEffectTest, StartsOverItsWorldPointRelativeToTheCanvasCentre) {
  // The camera sees x -0.125 .. 11.125 and y -9 .. 11.
  EXPECT_EQ(At(Spawn({5.5f, 1.0f}, {1, 1})), (Vector2{0.0f, 0.0f}));
  // The top right corner of the view: (11.125 - 5.5) * 96 = 540 and (11 - 1) * 96 = 960, half the
  // canvas each way.
  const Vector2 corner = At(Spawn({11.125f, 11.0f}, {1, 1}));
  EXPECT_NEAR(corner.x, 540.0f, 1e-3f);
  EXPECT_NEAR(corner.y, 960.0f, 1e-3f);
  const Vector2 roof = At(Spawn({2.0f, 6.0f}, {1, 1}));
  EXPECT_NEAR(roof.x, (2.0f - 5.5f) * 96.0f, 1e-2f);
  EXPECT_NEAR(roof.y, 5.0f * 96.0f, 1e-2f);
}

TEST_F(ScoreEffectTest, RisesPerFrameForOneSecondThenGoesBackToThePool) {
  ScoreEffect& popup = Spawn({5.5f, 6.0f}, {2, 1});
  const float startY = At(popup).y;
  // The popup's own count of time, frame by frame as the engine hands it out.
  float elapsed = 0.0f;
  int expectedFrames = 0;
  // Summed in float instead of fixed at 60: 1/60 is not exact in binary, so rounding decides on
  // which frame the sum reaches the limit.
  while (elapsed < ScoreEffect::SHOW_SECONDS) {
    elapsed += 1.0f / 60.0f;
    ++expectedFrames;
  }
  int frames = 0;
  float lastY = startY;
  // The limit of 200 ends the loop if a popup never leaves; the frame count check then fails.
  while (popup.gameObject().activeSelf() && frames < 200) {
    Frame();
    ++frames;
    // Asked again because the last Frame switches the popup off, so lastY keeps the height of the
    // frame before.
    if (popup.gameObject().activeSelf()) {
      EXPECT_FLOAT_EQ(At(popup).y, lastY + 2.0f) << "frame " << frames;
      lastY = At(popup).y;
      EXPECT_EQ(ScoreEffect::PopupTexts(engine.scene()), std::vector<std::string>{"+2"});
    }
  }
  EXPECT_EQ(frames, expectedFrames) << "gone on the first frame at or past one second";
  // The added 2 stands for the last frame, which lastY misses: 60 frames give 120 and 61 give 122,
  // both within the tolerance.
  EXPECT_NEAR(lastY + 2.0f - startY, 120.0f, 2.0f) << "about 120 canvas units at 60 fps";
  EXPECT_TRUE(ScoreEffect::PopupTexts(engine.scene()).empty());
  EXPECT_EQ(pool.FindPool(*popupTemplate.get())->idleCount(), 1);

  // Taken again, it starts a fresh second.
  ScoreEffect& again = Spawn({5.5f, 6.0f}, {2, 3});
  EXPECT_EQ(&again, &popup);
  EXPECT_EQ(again.timeElapsed(), 0.0f);
  Frame();
  EXPECT_TRUE(again.gameObject().activeSelf());
}

// Forty frames stay under the second that a popup lives, so it is active throughout. The camera
// moves 0.09 units a frame, which shifts the roof 8.64 canvas units to the left, and the popup has
// to follow by the same amount.
TEST_F(ScoreEffectTest, StaysOverItsRoofWhileTheCameraMoves) {
  ScoreEffect& popup = Spawn({8.0f, 6.0f}, {1, 1});
  const float offset = At(popup).x - (8.0f - camera->transform().position().x) * 96.0f;
  for (int frame = 0; frame < 40; ++frame) {
    camera->transform().Translate({0.09f, 0.0f, 0.0f});
    Frame();
    const float roofOnCanvas = (8.0f - camera->transform().position().x) * 96.0f;
    EXPECT_NEAR(At(popup).x - roofOnCanvas, offset, 0.05f) << "frame " << frame;
  }
}

// Drawn with the game's fonts on a half-size screen: each popup's ink lies around its roof's
// point on screen. The picture lands in the build folder (screenshots/score_popups.png).
TEST(ScoreEffectDrawTest, PopupsDrawOverTheirRoofs) {
  engine::Engine engine;
  engine::RenderSystem render;
  engine.AddSystem(render);
  engine::UiSystem ui(engine);
  // Half of 1080 x 1920 in each direction, so a world unit covers 48 pixels here.
  engine::HeadlessBackend backend({540, 960});
  ASSERT_TRUE(backend.Open(engine));
  engine::FontRegistry fonts;
  ASSERT_TRUE(fonts.Load().ok) << "the font packages must be installed";
  engine.Provide(&fonts);
  engine::GameObject& cameraObject = engine.scene().CreateObject("Main Camera");
  cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.SetOrthographicSize(10.0f);
  camera.SetBackgroundColor(engine::Color::FromHex(0x8ec9f0));
  cameraObject.transform().SetPosition({5.5f, 1.0f, -10.0f});
  engine::Canvas& canvas = engine::UiBuilder::CreateCanvas(engine.scene(), "Canvas");
  auto& pool = engine.assets().Create<game::DynamicPoolSO>("Dynamic Pool SO");
  PopupTemplate::Settings settings;
  settings.dynamicPoolSO = &pool;
  const engine::TemplateOf<ScoreEffect> popups(
      &PopupTemplate::Register(engine.assets(), "ScoreEffect", settings));

  struct Shown {
    Vector2 world;
    ScoreData data;
  };
  const Shown shown[] = {{{2.5f, 4.0f}, {3, 1}}, {{8.0f, -3.0f}, {12, 3}}};
  for (const Shown& s : shown) {
    pool.GetObjectFromPool(popups, &canvas.transform(), 100)->Init(s.world, s.data);
  }
  backend.Step(engine);
  engine::Image frame;
  ASSERT_TRUE(backend.renderer()->ReadPixels(frame));
  const std::filesystem::path folder = std::filesystem::path(SKYLEAP_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(frame.SavePng((folder / "score_popups.png").string()));

  // The popup's gold, counted in a box around each roof point (screen pixels, top row first).
  auto gold = [&](Vector2 world, int half) {
    const engine::Vector3 at = camera.WorldToScreenPoint({world.x, world.y, 0.0f});
    const int cx = static_cast<int>(at.x);
    // Screen y grows upwards but image rows count down from the top, so the row is flipped: world
    // y -3 lies (-3 + 9) * 48 = 288 pixels up, which is row 960 - 1 - 288 = 671.
    const int cy = frame.height() - 1 - static_cast<int>(at.y);
    int count = 0;
    for (int y = cy - half; y <= cy + half; ++y) {
      for (int x = cx - half * 2; x <= cx + half * 2; ++x) {
        const engine::Color32 c = frame.At(x, y);
        // The sky colour has red 142 and blue 240, so it fails both the red and the blue limit;
        // white fails on blue.
        count += c.r > 200 && c.g > 170 && c.b < 120 ? 1 : 0;
      }
    }
    return count;
  };
  for (const Shown& s : shown) {
    EXPECT_GT(gold(s.world, 70), 200) << s.world.x << ", " << s.world.y;
  }
  // This point shares its x with the first popup and its y with the second, so ink placed with
  // mixed-up coordinates would show here.
  EXPECT_EQ(gold({2.5f, -3.0f}, 70), 0) << "nothing where no roof scored";
}

}  // namespace
