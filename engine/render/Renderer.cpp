/*
 * Builds the non-virtual helpers on the backend's virtual calls; when ReadPixels fails,
 * SaveScreenshot returns false without attempting to write the PNG.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

namespace engine {

void Renderer::DrawSprite(const Sprite& sprite, const ScreenRect& dest, const DrawParams& params) {
  if (sprite.texture() != nullptr) {
    DrawTexture(*sprite.texture(), sprite.rect(), dest, params);
  }
}

bool Renderer::SaveScreenshot(const std::string& path) {
  Image image;
  return ReadPixels(image) && image.SavePng(path);
}

}  // namespace engine
