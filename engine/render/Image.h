#pragma once

#include <string>
#include <vector>

#include "engine/render/Color32.h"

namespace engine {

// Pixels in memory, RGBA, the top row first: screenshots and generated textures.
class Image {
 public:
  Image() = default;
  Image(int width, int height, Color32 fill = {});

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return pixels_.empty(); }

  // (0, 0) is the top-left pixel; a point outside the image reads as transparent black.
  Color32 At(int x, int y) const;
  void Set(int x, int y, Color32 c);
  std::vector<Color32>& pixels() { return pixels_; }
  const std::vector<Color32>& pixels() const { return pixels_; }

  // Writes a PNG file; false (with a log line) when it cannot.
  bool SavePng(const std::string& path) const;
  // Reads any image file SDL_image knows; false (with a log line) when it cannot.
  static bool Load(const std::string& path, Image& out);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Color32> pixels_;
};

}  // namespace engine
