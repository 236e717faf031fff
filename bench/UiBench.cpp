// The level selection screen: 100 stage buttons with their numbers, laid out and drawn by the
// UI every frame with nothing changing, against the same picture drawn from pre-rendered
// textures by a bare SDL loop. Both draw in software into an off-screen 1080 × 1920 surface.
// BM_Ratio runs the two alternately and reports ui ÷ bare as "ratio".
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include "engine/app/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

namespace {

// The sizes leave little slack: ten cells and nine gaps take 10 × 100 + 9 × 8 = 1072 of the 1080
// pixels, so a wider cell or gap pushes the grid past the screen's edges.
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kColumns = 10;
constexpr int kButtons = 100;
constexpr int kCellW = 100;
constexpr int kCellH = 150;
constexpr int kSpacing = 8;
constexpr int kFontPx = 48;
constexpr engine::Color32 kFace{255, 224, 138, 255};
constexpr SDL_Color kInk{32, 32, 58, 255};

// A button face of exactly one cell, with rounded (transparent) corners.
engine::Image ButtonFace() {
  engine::Image image(kCellW, kCellH);
  const float r = 24.0f;
  for (int y = 0; y < kCellH; ++y) {
    for (int x = 0; x < kCellW; ++x) {
      // dx and dy measure how far the pixel lies outside the rectangle of corner centres, and are
      // 0 between them. Pixel (0, 24) gives 24 and 0, just within r; pixel (0, 0) gives 24 and 24,
      // 1152 against 576, and stays unset.
      const float dx =
          std::max({r - static_cast<float>(x), static_cast<float>(x) - (kCellW - 1 - r), 0.0f});
      const float dy =
          std::max({r - static_cast<float>(y), static_cast<float>(y) - (kCellH - 1 - r), 0.0f});
      if (dx * dx + dy * dy <= r * r) {
        image.Set(x, y, kFace);
      }
    }
  }
  return image;
}

// Top-left corner of cell i, in SDL's y-down pixels; the grid is centred at the top.
SDL_Point CellOrigin(int i) {
  // With these constants gridW is 1072 and x0 is 4. Cell 57 is column 7, row 5, so its corner is 4
  // + 7 × 108 = 760 across and 100 + 5 × 158 = 890 down.
  const int gridW = kColumns * kCellW + (kColumns - 1) * kSpacing;
  const int x0 = (kWidth - gridW) / 2;
  return {x0 + (i % kColumns) * (kCellW + kSpacing), 100 + (i / kColumns) * (kCellH + kSpacing)};
}

// The UI's side of the comparison: a headless engine whose scene is built once and then only
// stepped. Its grid settings have to describe the same picture as CellOrigin, or the two sides
// draw different work.
class UiScreen {
 public:
  UiScreen() : backend_({kWidth, kHeight}) {
    engine::Log::SetEcho(false);
    engine_.AddSystem(render_);
    ui_ = std::make_unique<engine::UiSystem>(engine_);
    backend_.Open(engine_);
    // Without its fonts the screen would lack the labels and the timings would mean nothing, so
    // the run ends here.
    if (!fonts_.Load().ok) {
      std::abort();
    }
    engine_.Provide(&fonts_);
    const engine::Image face = ButtonFace();
    const engine::Sprite* sprite =
        &engine_.assets().Create<engine::Sprite>("face", engine::Texture::FromImage(face, "face"),
                                                 engine::RectInt{0, 0, kCellW, kCellH}, 1.0f);
    engine::Canvas& canvas = engine::UiBuilder::CreateCanvas(engine_.scene(), "Canvas");
    engine::RectTransform& grid = engine::UiBuilder::CreateElement("Grid", canvas.transform());
    // Anchored across the top edge with a top-centre pivot, the grid hangs 100 below the top, the
    // same offset CellOrigin adds to y. Its 1700 of height holds the ten rows, which need 10 × 150
    // + 9 × 8 = 1572.
    grid.SetAnchors({0, 1}, {1, 1});
    grid.SetPivot({0.5f, 1});
    grid.SetAnchoredPosition({0, -100});
    grid.SetSizeDelta({0, 1700});
    auto& layout = grid.gameObject().AddComponent<engine::GridLayout>();
    layout.SetCellSize({kCellW, kCellH});
    layout.SetSpacing({kSpacing, kSpacing});
    layout.SetConstraint(engine::GridLayout::Constraint::FixedColumnCount, kColumns);
    layout.SetChildAlignment(engine::TextAnchor::UpperCenter);
    for (int i = 0; i < kButtons; ++i) {
      engine::Button& b = engine::UiBuilder::CreateButton(
          "Level " + std::to_string(i + 1), grid.transform(), std::to_string(i + 1), sprite,
          fonts_.Get(engine::FontRole::Latin, true), kFontPx);
      // Relies on CreateButton making the label the button's first child. The ink is scaled from
      // 0–255 to 0–1, 32 becoming about 0.125, so both screens write in one colour.
      b.transform().GetChild(0)->gameObject().GetComponent<engine::UiText>()->SetColor(
          engine::Color{kInk.r / 255.0f, kInk.g / 255.0f, kInk.b / 255.0f, 1.0f});
    }
    Frame();  // the labels' textures are made once, here
  }
  void Frame() { backend_.Step(engine_); }
  // Both counts describe the latest Frame only, so a caller wanting a total adds them up itself.
  int textRenders() const { return ui_->lastFrame().textRenders; }
  int drawn() const { return ui_->lastFrame().drawn; }

 private:
  // Members are destroyed from the last to the first, so engine_ outlives the backend and the
  // systems that work on it; keep it declared first.
  engine::Engine engine_;
  engine::HeadlessBackend backend_;
  engine::RenderSystem render_;
  std::unique_ptr<engine::UiSystem> ui_;
  engine::FontRegistry fonts_;
};

// The baseline: the least SDL work that gives the picture. Everything slow, such as rasterising
// the numbers, happens in the constructor, so Frame does nothing but clear, copy and present.
class BareScreen {
 public:
  BareScreen() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    engine::Image face = ButtonFace();
    // This surface borrows face's pixels without copying them, so face must live until the texture
    // has been made. The pitch is 4 bytes a pixel, 400 a row.
    SDL_Surface* faceSurface = SDL_CreateRGBSurfaceWithFormatFrom(
        face.pixels().data(), kCellW, kCellH, 32, kCellW * 4, SDL_PIXELFORMAT_RGBA32);
    face_ = SDL_CreateTextureFromSurface(renderer_, faceSurface);
    // Blending lets the background show through the face's transparent corners.
    SDL_SetTextureBlendMode(face_, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(faceSurface);
    TTF_Init();
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", kFontPx);
    for (int i = 0; i < kButtons; ++i) {
      SDL_Surface* s = TTF_RenderUTF8_Blended(font, std::to_string(i + 1).c_str(), kInk);
      // The texture holds its own copy of the pixels, so the surface can go; its size is kept
      // because Frame needs it to centre the number.
      Label label{SDL_CreateTextureFromSurface(renderer_, s), s->w, s->h};
      SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
      labels_.push_back(label);
      SDL_FreeSurface(s);
    }
    TTF_CloseFont(font);
  }
  // Textures go before the renderer that made them, since destroying a renderer frees its textures
  // too, and the renderer goes before the surface it draws into.
  ~BareScreen() {
    for (const Label& l : labels_) {
      SDL_DestroyTexture(l.texture);
    }
    SDL_DestroyTexture(face_);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    TTF_Quit();
  }
  void Frame() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (int i = 0; i < kButtons; ++i) {
      const SDL_Point o = CellOrigin(i);
      const SDL_Rect cell{o.x, o.y, kCellW, kCellH};
      SDL_RenderCopy(renderer_, face_, nullptr, &cell);
      const Label& l = labels_[static_cast<std::size_t>(i)];
      // Centres the number in its cell: a 60 × 56 label in cell 0 lands at 4 + 20 = 24 across and
      // 100 + 47 = 147 down.
      const SDL_Rect text{o.x + (kCellW - l.w) / 2, o.y + (kCellH - l.h) / 2, l.w, l.h};
      SDL_RenderCopy(renderer_, l.texture, nullptr, &text);
    }
    // Presenting carries out any draw commands SDL still has queued, so their cost counts in this
    // frame.
    SDL_RenderPresent(renderer_);
  }

 private:
  struct Label {
    SDL_Texture* texture;
    int w;
    int h;
  };
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* face_ = nullptr;
  std::vector<Label> labels_;
};

// Building the screen, with its first frame, stays outside the timed loop. text_renders is a sum
// over all iterations, so it shows labels rendered again after that first frame; drawn comes from
// the last frame alone.
void BM_UiLevelGrid(benchmark::State& state) {
  UiScreen screen;
  int renders = 0;
  for (auto _ : state) {
    screen.Frame();
    renders += screen.textRenders();
  }
  state.counters["text_renders"] = renders;
  state.counters["drawn"] = screen.drawn();
}
BENCHMARK(BM_UiLevelGrid)->Unit(benchmark::kMicrosecond);

void BM_BareSdlLevelGrid(benchmark::State& state) {
  BareScreen screen;
  for (auto _ : state) {
    screen.Frame();
  }
}
BENCHMARK(BM_BareSdlLevelGrid)->Unit(benchmark::kMicrosecond);

// Each iteration times one frame of either side, back to back, so a slow spell of the machine
// tends to hit both. The benchmark's own time covers the pair; only the counter tells them apart.
void BM_Ratio(benchmark::State& state) {
  UiScreen ui;
  BareScreen bare;
  using Clock = std::chrono::steady_clock;
  Clock::duration uiTime{};
  Clock::duration bareTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    ui.Frame();
    const auto t1 = Clock::now();
    bare.Frame();
    const auto t2 = Clock::now();
    uiTime += t1 - t0;
    bareTime += t2 - t1;
  }
  // Divides the summed times instead of averaging each iteration's ratio, so one odd short frame
  // weighs little: 3 ms against 2 ms in total gives 1.5.
  state.counters["ratio"] = std::chrono::duration<double>(uiTime).count() /
                            std::chrono::duration<double>(bareTime).count();
}
BENCHMARK(BM_Ratio)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
