/*
 * Builds a full-screen countdown from UI objects and moves it along by the clock values its caller
 * passes in. The constructor takes the parts from the look's builder or from the plain set, ties
 * both buttons to one result and calls Advance once, so the screen is right before its first
 * frame. Every later Advance works from the start time, not from the previous call, so uneven
 * calls add no drift. The objects live in the scene and may go first, which is why the raw part
 * pointers are used only after alive() has been checked.
 */
#include "engine/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace engine {
namespace {

constexpr Color BACKDROP = Color::FromHex(0x000000, 0.94f);
constexpr Color VIDEO = Color::FromHex(0x1f3c6e);
constexpr Color BAR_BACK = Color::FromHex(0x0d1a30);
constexpr Color BAR_FILL = Color::FromHex(0xf2b233);

// Callers use the result without a null check, so pass only components whose object has a
// RectTransform.
RectTransform* RectOf(Component& c) {
  return c.gameObject().GetComponent<RectTransform>();
}

}  // namespace

AdOverlay::Parts AdOverlay::DefaultParts(Transform& canvas) {
  Parts parts;
  UiImage& video = UiBuilder::CreateImage("AdVideo", canvas, nullptr, VIDEO);
  RectOf(video)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 1300});
  UiText& title = UiBuilder::CreateText("AdTitle", video.transform(), "Rewarded video", 64.0f);
  title.SetAlignment(TextAnchor::UpperCenter);
  RectOf(title)->StretchToParent(40, 40, 40, 80);

  // Left empty because the constructor's Advance writes the first text.
  parts.countdown = &UiBuilder::CreateText("AdCountdown", video.transform(), "", 56.0f);
  RectOf(*parts.countdown)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 200});

  UiImage& bar = UiBuilder::CreateImage("AdProgressBack", video.transform(), nullptr, BAR_BACK);
  RectOf(bar)->Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 80}, {780, 36});
  parts.progress = &UiBuilder::CreateImage("AdProgress", bar.transform(), nullptr, BAR_FILL);
  RectOf(*parts.progress)->StretchToParent();
  parts.progress->SetType(UiImage::Type::Filled);
  parts.progress->SetFillMethod(UiImage::FillMethod::Horizontal);

  parts.skip = &UiBuilder::CreateButton("AdSkipButton", canvas, "Skip");
  RectOf(*parts.skip)->Place({1.0f, 1.0f}, {1.0f, 1.0f}, {-40, -40}, {240, 110});
  parts.close = &UiBuilder::CreateButton("AdCloseButton", canvas, "Close");
  // Same place and size as the skip button; the two never clash because only one is active at a
  // time.
  RectOf(*parts.close)->Place({1.0f, 1.0f}, {1.0f, 1.0f}, {-40, -40}, {240, 110});
  return parts;
}

std::string AdOverlay::DefaultCountdownText(int secondsLeft) {
  return secondsLeft > 0 ? "Reward in " + std::to_string(secondsLeft) : "Reward earned";
}

AdOverlay::AdOverlay(Scene& scene, double now, float seconds, const Look& look)
    : scene_(scene), start_(now), seconds_(std::max(0.0f, seconds)) {
  Scene::Batch batch(scene);
  Canvas& canvas = UiBuilder::CreateCanvas(scene, "AdOverlay");
  canvas.SetSortingOrder(SORTING_ORDER);
  root_ = &canvas.gameObject();
  life_ = root_->lifetime();

  // A clear-through backdrop would let the game take the touches meant for the video.
  UiImage& backdrop = UiBuilder::CreateImage("AdBackdrop", canvas.transform(), nullptr, BACKDROP);
  RectOf(backdrop)->StretchToParent();

  // A look without a builder yields empty parts and falls back quietly; only a builder that left
  // something out is logged.
  Parts parts = look.build ? look.build(canvas.transform()) : Parts{};
  if (parts.countdown == nullptr || parts.progress == nullptr || parts.skip == nullptr ||
      parts.close == nullptr) {
    if (look.build) {
      Log::Error("The video screen's look left out a part; the plain look is drawn");
    }
    parts = DefaultParts(canvas.transform());
  }
  countdown_ = parts.countdown;
  progress_ = parts.progress;
  skip_ = parts.skip;
  close_ = parts.close;
  countdownText_ = look.countdownText ? look.countdownText : DefaultCountdownText;
  progress_->SetFillAmount(0.0f);
  progress_->SetRaycastTarget(false);
  // The first press decides: once a result is set, neither button can change it. Both handlers
  // capture this, so they must not run after the overlay is gone.
  skip_->onClick.Add([this] {
    if (!result_) {
      result_ = ShowResult::Skipped;
    }
  });
  close_->onClick.Add([this] {
    if (!result_) {
      result_ = ShowResult::Finished;
    }
  });
  // Set here for every look, whatever state its builder left the buttons in.
  skip_->gameObject().SetActive(true);
  close_->gameObject().SetActive(false);

  // shownSeconds_ starts at -1, which no countdown value equals, so this call always writes the
  // text. A length of 0 or less goes straight to the close button.
  Advance(now);
}

AdOverlay::~AdOverlay() {
  // If the objects are already gone, root_ points at nothing usable and must be left alone.
  if (alive()) {
    // Hidden at once, gone at the end of the frame.
    root_->SetActive(false);
    scene_.Destroy(*root_);
  }
}

void AdOverlay::Advance(double now) {
  if (!alive()) {
    return;
  }
  const double elapsed = now - start_;
  const double left = std::max(0.0, static_cast<double>(seconds_) - elapsed);
  // A zero length counts as fully played, which also avoids dividing by zero.
  const float fraction =
      seconds_ > 0.0f ? static_cast<float>(std::min(1.0, elapsed / seconds_)) : 1.0f;
  progress_->SetFillAmount(fraction);
  // Rounds up, so 0 appears only when the time is really over: 1.2 s into a 5 s video, 3.8 s are
  // left, 4 is shown and the bar stands at 0.24.
  const int shown = static_cast<int>(std::ceil(left));
  // The bar moves on every call, but the text is set only when the whole second changes. This also
  // makes the button swap below happen just once.
  if (shown == shownSeconds_) {
    return;
  }
  shownSeconds_ = shown;
  countdown_->SetText(countdownText_(shown));
  if (shown > 0) {
    return;
  }
  skip_->gameObject().SetActive(false);
  close_->gameObject().SetActive(true);
}

}  // namespace engine
