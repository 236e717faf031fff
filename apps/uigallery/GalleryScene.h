#pragma once

#include <string>

namespace engine {
class Engine;
class FontRegistry;
class UiSprites;
}  // namespace engine

namespace gallery {

// Builds the gallery page: every widget of the UI toolkit with English, Simplified Chinese and
// Traditional Chinese text, on one 1080 × 1920 page centred on the canvas.
class GalleryScene {
 public:
  struct Options {
    bool openDropdown = false;  // show the dial-code list opened
    bool animate = false;       // run the countdown ring, progress bar and popup
  };

  GalleryScene(engine::Engine& engine, engine::FontRegistry& fonts, engine::UiSprites& sprites)
      : engine_(engine), fonts_(fonts), sprites_(sprites) {}

  void Build(const Options& options);

 private:
  engine::Engine& engine_;
  engine::FontRegistry& fonts_;
  engine::UiSprites& sprites_;
};

}  // namespace gallery
