/*
 * Feeds simulated touches to a UI and runs the engine frame by frame. A test places elements with
 * Box, Panel or ButtonAt, which build on one another, and then presses, releases or taps; these
 * gestures inject their input first and tick afterwards, so the effect is there on return.
 */
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

using engine::Vector2;

// An engine with input and the UI on a 1080 × 1920 screen (one canvas unit per pixel), and
// helpers that place elements by their rectangle from the canvas's bottom-left corner.
class UiScene : public ::testing::Test {
 protected:
  UiScene() : input(engine), ui(engine) {
    engine.SetScreenSize({1080, 1920});
    canvas = &engine::UiBuilder::CreateCanvas(engine.scene(), "Canvas");
  }

  engine::Transform& Root() { return canvas->transform(); }

  // Anchor and pivot are both the lower left corner, so r is an offset from that corner of the
  // parent, or of the canvas when parent is null.
  engine::RectTransform& Box(const std::string& name, engine::UiRect r,
                             engine::Transform* parent = nullptr) {
    engine::RectTransform& rt =
        engine::UiBuilder::CreateElement(name, parent != nullptr ? *parent : Root());
    rt.Place({0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
    return rt;
  }
  engine::UiImage& Panel(const std::string& name, engine::UiRect r,
                         engine::Transform* parent = nullptr) {
    return Box(name, r, parent).gameObject().AddComponent<engine::UiImage>();
  }
  engine::Button& ButtonAt(const std::string& name, engine::UiRect r,
                           engine::Transform* parent = nullptr) {
    engine::GameObject& o = Panel(name, r, parent).gameObject();
    return o.AddComponent<engine::Button>();
  }

  void Frame() { engine.Tick(1.0f / 60.0f); }
  void Press(Vector2 p, int finger = 0) {
    input.InjectPress(p, finger);
    Frame();
  }
  void Release(Vector2 p, int finger = 0) {
    input.InjectRelease(p, finger);
    Frame();
  }
  void Tap(Vector2 p, int finger = 0) {
    Press(p, finger);
    Release(p, finger);
  }

  // Declared first because input and ui are built from it, and members are built in declaration
  // order.
  engine::Engine engine;
  engine::Input input;
  engine::UiSystem ui;
  engine::Canvas* canvas = nullptr;
};

}  // namespace uitest
