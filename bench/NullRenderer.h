#pragma once
// A renderer that takes the draws and drops them: a frame through it is the engine's own share
// of the work (scene, culling, sorting, building the draws), without any pixel filling.
#include <span>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace bench {

class NullRenderer : public engine::Renderer {
 public:
  explicit NullRenderer(engine::ScreenSize size) : size_(size) {}

  engine::ScreenSize outputSize() const override { return size_; }
  void Clear(engine::Color) override {}
  void DrawTexture(const engine::Texture&, const engine::RectInt&, const engine::ScreenRect&,
                   const engine::DrawParams&) override {}
  void DrawGeometry(const engine::Texture*, std::span<const engine::GeometryVertex>,
                    std::span<const int>) override {}
  void FillRect(const engine::ScreenRect&, engine::Color) override {}
  void SetClipRect(const engine::ScreenRect*) override {}
  bool ReadPixels(engine::Image&) override { return false; }

 private:
  engine::ScreenSize size_;
};

}  // namespace bench
