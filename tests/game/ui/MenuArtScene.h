/*
 * Gives the menu tests a complete engine without a window, along with helpers that advance time,
 * press widgets, count events and save pictures. The constructor brings up rendering, UI, fonts,
 * device and language, and then loads the art at the scale of the canvas, so a derived fixture can
 * build its menu from Root() and art straight away. Nothing runs by itself: layout, input and
 * timers advance when a helper ticks or steps the engine.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/ui/StartMenu.h"
#include "game/ui/localization/LocalizationService.h"
#include "tests/engine/storage/TempDir.h"

namespace menutest {

// A headless phone screen (540 × 960) with the game's fonts, the menu art, English texts and a
// plain background, for building one menu, driving it and taking its picture.
class MenuArtScene : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  MenuArtScene()
      : backend({540, 960}),
        input(engine),
        textures(engine),
        sprites(textures),
        device(engine),
        store(std::make_unique<engine::KeyValueStore>(data.path())) {
    render.SetClearColor(engine::Color::FromHex(0x5aa9e6));
    engine.AddSystem(render);
    ui = std::make_unique<engine::UiSystem>(engine);
    EXPECT_TRUE(backend.Open(engine));
    engine.Provide(&textures);
    // The fonts must be loaded before the art, which is built from them further down.
    EXPECT_TRUE(fonts.Load().ok);
    engine.Provide(&fonts);
    engine.Provide<engine::KeyValueStore>(store.get());
    // Fixes the language so that the texts do not depend on the machine running the tests.
    device.SetLanguageOverride({"en", "US"});
    // Records the address and reports success, so code under test carries on as if a page had
    // opened.
    device.SetUrlOpener([this](const std::string& url) {
      openedUrls.push_back(url);
      return true;
    });
    if (auto* service = game::LocalizationService::Instance()) {
      service->SetLocalization("EN");
    }
    canvas = &engine::UiBuilder::CreateCanvas(engine.scene(), "Canvas");
    art = game::MenuArt::Load(sprites, fonts, canvas->ScaleFor(engine.screen()));
  }

  engine::Transform& Root() { return canvas->transform(); }
  // How often channel has been raised since this call.
  int& CountRaises(game::GameEvent& channel) {
    engine::Scene::Batch batch(engine.scene());
    // Kept on the heap so that the returned reference and the one held by the listener stay valid
    // when counters grows.
    auto counter = std::make_unique<int>(0);
    int& count = *counter;
    engine::GameObject& o = engine.scene().CreateObject("Listener " + channel.name());
    auto& listener = o.AddComponent<game::GameEventListener>();
    listener.SetGameEvent(&channel);
    listener.GetResponse().Add([&count] { ++count; });
    counters.push_back(std::move(counter));
    return count;
  }
  void Frame() { engine.Tick(kFrame); }
  void Seconds(float s) {
    // Rounds to whole frames: 2.5 s is 150 ticks and 0.2 s is 12.
    for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) {
      Frame();
    }
  }
  // Clicks the visible widget of that name as a finger would; false when there is none.
  bool Click(const std::string& name) {
    // Brings the rectangles up to date first, since a menu may have been opened since the last
    // frame.
    ui->UpdateLayout();
    const auto widget = ui->FindWidget(name);
    if (!widget || !widget->reachable) {
      return false;
    }
    const engine::Vector2 p{widget->rect.x + widget->rect.width / 2,
                            widget->rect.y + widget->rect.height / 2};
    // Press and release fall in separate frames, so a click costs two frames of game time; tests
    // with tight timings must count them.
    input.InjectPress(p, 0);
    Frame();
    input.InjectRelease(p, 0);
    Frame();
    return true;
  }
  // The text as last drawn lies within its rectangle's width, on one line.
  void ExpectOneLineInside(const engine::UiText& text) {
    // The line height is taken at the size the text is drawn with, so shrunken text is measured by
    // its own line. One line stays below 1.5 of these and two lines do not.
    const float line = static_cast<float>(
        fonts.Get(engine::FontRole::Latin)->LineHeight(static_cast<int>(text.fontSize())));
    EXPECT_LE(text.renderedSize().x, text.rectTransform()->rect().width) << text.text();
    EXPECT_LT(text.renderedSize().y, 1.5f * line) << text.text() << " on one line";
  }
  void Screenshot(const std::string& file) {
    backend.Step(engine);
    backend.SaveScreenshot(std::string(SKYLEAP_BINARY_DIR) + "/" + file);
  }

  // Members are destroyed in reverse order: the folder outlives the store that uses it, and the
  // engine outlives the systems built on it.
  testing_support::TempDir data;
  engine::Engine engine;
  engine::HeadlessBackend backend;
  engine::Input input;
  engine::RenderSystem render;
  std::unique_ptr<engine::UiSystem> ui;
  engine::TextureCache textures;
  engine::UiSprites sprites;
  engine::FontRegistry fonts;
  engine::Device device;
  std::unique_ptr<engine::KeyValueStore> store;
  engine::Canvas* canvas = nullptr;
  game::MenuArt art;
  std::vector<std::string> openedUrls;
  std::vector<std::unique_ptr<int>> counters;
};

}  // namespace menutest
