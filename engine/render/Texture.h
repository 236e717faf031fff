#pragma once

#include <memory>
#include <string>

namespace engine {

class Image;

// Pixels the renderer can draw, shared by every sprite cut from them. A texture keeps its pixels
// in memory and is uploaded to the renderer on its first draw, so textures can be loaded before
// (or without) a renderer. Made by the TextureCache from files, or from an Image.
class Texture {
 public:
  virtual ~Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }

  // Null (with a log line) for an empty image.
  static std::shared_ptr<Texture> FromImage(const Image& image, std::string name);

 private:
  // The one implementation lives with the SDL renderer.
  friend class SdlTexture;
  Texture(int width, int height, std::string name)
      : width_(width), height_(height), name_(std::move(name)) {}

  int width_;
  int height_;
  std::string name_;
};

}  // namespace engine
