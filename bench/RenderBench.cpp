// A frame of 200 sprites through the engine (scene, render system, headless software renderer)
// against a bare SDL loop that clears the same off-screen surface and draws the same 200
// textures into the same rectangles in the same order. The figure that matters is the ratio of
// the two, printed at the end.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench/NullRenderer.h"
#include "bench/RatioReporter.h"
#include "engine/app/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kSprites = 200;
constexpr int kTextures = 20;
constexpr int kSide = 64;  // texture pixels; one world unit on this screen (size 7.5)
constexpr float kCameraSize = static_cast<float>(kHeight) / (2.0f * kSide);

// A coloured disc on a transparent square, different for every texture.
engine::Image MakeImage(int index) {
  engine::Image image(kSide, kSide);
  const auto r = static_cast<std::uint8_t>(40 + index * 10);
  const auto g = static_cast<std::uint8_t>(200 - index * 7);
  const auto b = static_cast<std::uint8_t>(90 + index * 5);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const int dx = x - kSide / 2;
      const int dy = y - kSide / 2;
      const bool inside = dx * dx + dy * dy < (kSide / 2) * (kSide / 2);
      image.Set(x, y, {r, g, b, static_cast<std::uint8_t>(inside ? 255 : 0)});
    }
  }
  return image;
}

// Sprite i: texture i % 20, on a grid that keeps every rectangle on whole pixels, sorted into
// three orders so the draw order is not the creation order.
struct Layout {
  int texture;
  float x;
  float y;
  int order;
};

Layout SpriteLayout(int i) {
  const float left = -static_cast<float>(kWidth) / (2.0f * kSide);
  const float bottom = -kCameraSize;
  return {i % kTextures, left + 0.5f + static_cast<float>(i % 8) * 1.0f + (i / 8 % 2) * 0.25f,
          bottom + 0.5f + static_cast<float>(i / 8) * 0.55f, (i * 7) % 3};
}

// The engine's scene: a camera and 200 (plus, optionally, off-screen) sprite renderers.
struct EngineScene {
  engine::Engine engine;
  engine::RenderSystem system;
  engine::HeadlessBackend backend{{kWidth, kHeight}};
  std::vector<std::unique_ptr<engine::Sprite>> sprites;

  explicit EngineScene(int offScreen) {
    engine.AddSystem(system);
    backend.Open(engine);
    auto& camera = engine.scene().CreateObject("camera").AddComponent<engine::Camera>();
    camera.SetOrthographicSize(kCameraSize);
    camera.transform().SetPosition({0, 0, -10});
    for (int t = 0; t < kTextures; ++t) {
      sprites.push_back(std::make_unique<engine::Sprite>(
          engine::Texture::FromImage(MakeImage(t), "disc"), engine::RectInt{0, 0, kSide, kSide},
          static_cast<float>(kSide)));
    }
    for (int i = 0; i < kSprites + offScreen; ++i) {
      const Layout l = SpriteLayout(i % kSprites);
      auto& r = engine.scene().CreateObject("sprite").AddComponent<engine::SpriteRenderer>();
      r.SetSprite(sprites[static_cast<std::size_t>(l.texture)].get());
      r.SetSortingOrder(l.order);
      const float away = i < kSprites ? 0.0f : 100.0f + static_cast<float>(i);
      r.transform().SetPosition({l.x + away, l.y});
    }
  }
};

void BM_EngineFrame(benchmark::State& state) {
  EngineScene scene(static_cast<int>(state.range(0)));
  for (int i = 0; i < 10; ++i) {
    scene.backend.Step(scene.engine);  // uploads the textures
  }
  for (auto _ : state) {
    scene.backend.Step(scene.engine);
  }
  state.counters["drawn"] = scene.system.lastFrame().drawn;
}
BENCHMARK(BM_EngineFrame)->Arg(0)->Arg(800)->Unit(benchmark::kMicrosecond);

void BM_EngineOverhead(benchmark::State& state) {
  EngineScene scene(static_cast<int>(state.range(0)));
  bench::NullRenderer renderer{{kWidth, kHeight}};
  scene.engine.Provide<engine::Renderer>(&renderer);
  for (auto _ : state) {
    scene.engine.Tick(engine::HeadlessBackend::FRAME_TIME);
  }
}
BENCHMARK(BM_EngineOverhead)->Arg(0)->Arg(800)->Unit(benchmark::kMicrosecond);

// The same frame with nothing but SDL: one software renderer on the same kind of surface.
struct BareScene {
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::vector<SDL_Texture*> textures;
  std::vector<SDL_Texture*> drawTextures;  // per draw, in the engine's order
  std::vector<SDL_FRect> rects;

  BareScene() {
    std::vector<int> order(kSprites);
    for (int i = 0; i < kSprites; ++i) {
      order[static_cast<std::size_t>(i)] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [](int a, int b) { return SpriteLayout(a).order < SpriteLayout(b).order; });
    target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(target);
    for (int t = 0; t < kTextures; ++t) {
      const engine::Image image = MakeImage(t);
      SDL_Surface* s =
          SDL_CreateRGBSurfaceWithFormatFrom(const_cast<engine::Color32*>(image.pixels().data()),
                                             kSide, kSide, 32, kSide * 4, SDL_PIXELFORMAT_RGBA32);
      SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, s);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_FreeSurface(s);
      textures.push_back(texture);
    }
    for (int i : order) {
      const Layout l = SpriteLayout(i);
      const float px = (l.x - 0.5f) * kSide + static_cast<float>(kWidth) / 2.0f;
      const float py = (l.y - 0.5f) * kSide + static_cast<float>(kHeight) / 2.0f;
      rects.push_back({px, static_cast<float>(kHeight) - (py + kSide), kSide, kSide});
      drawTextures.push_back(textures[static_cast<std::size_t>(l.texture)]);
    }
  }
  ~BareScene() {
    for (SDL_Texture* t : textures) {
      SDL_DestroyTexture(t);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }

  void Frame() {
    static const SDL_Rect source{0, 0, kSide, kSide};
    SDL_SetRenderDrawColor(renderer, 0x8e, 0xc9, 0xf0, 0xff);
    SDL_RenderClear(renderer);
    for (std::size_t k = 0; k < rects.size(); ++k) {
      SDL_RenderCopyF(renderer, drawTextures[k], &source, &rects[k]);
    }
    SDL_RenderPresent(renderer);
  }
};

void BM_BareSdlFrame(benchmark::State& state) {
  BareScene scene;
  for (auto _ : state) {
    scene.Frame();
  }
}
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMicrosecond);

// Both loops must draw the same picture, or the comparison means nothing.
bool SameFrames() {
  EngineScene engineScene(0);
  engineScene.backend.Step(engineScene.engine);
  engine::Image engineFrame;
  engineScene.backend.renderer()->ReadPixels(engineFrame);

  BareScene bare;
  bare.Frame();
  std::vector<engine::Color32> barePixels(static_cast<std::size_t>(kWidth) * kHeight);
  SDL_RenderReadPixels(bare.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, barePixels.data(),
                       kWidth * 4);
  if (engineFrame.pixels() == barePixels) {
    return true;
  }
  // The engine's picture, to see what went wrong.
  const std::string kept =
      (std::filesystem::temp_directory_path() / "render_bench_frame.png").string();
  if (engineFrame.SavePng(kept)) {
    std::fprintf(stderr, "RenderBench: the engine's frame is in %s\n", kept.c_str());
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  if (!SameFrames()) {
    std::fprintf(stderr, "RenderBench: the engine's frame differs from the bare SDL frame\n");
    return 1;
  }
  // The engine's time over the bare loop's.
  bench::RatioReporter reporter([](const bench::RatioReporter::Times& times) {
    for (const char* name : {"BM_EngineFrame/0", "BM_EngineFrame/800"}) {
      bench::RatioReporter::PrintRatio(times, name, "BM_BareSdlFrame",
                                       std::string(name) + " / BM_BareSdlFrame");
    }
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
