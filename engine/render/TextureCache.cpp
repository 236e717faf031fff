/*
 * Loads textures and sprites by path and keeps each result, failures included. SVG pictures are
 * rasterised for the screen's scale, through a raster cache on disk. A prefetch queues a job for
 * one worker thread and keeps its future; a later load takes that result, or makes the picture
 * itself if the job has not begun. jobs_ and stopping_ are shared with the worker under
 * jobsMutex_, while the maps are used only by the calling side. The first screen's pictures are
 * listed at shutdown and prefetched on the next start.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/sdl/SdlTexture.h"

namespace engine {
namespace {

// Width and height 0 ask for the authored size. The stream only reads the caller's bytes and
// closing it does not free them, so the same data can be rasterised again at another size.
SDL_Surface* RasteriseSvg(const void* data, std::size_t size, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (rw == nullptr) {
    return nullptr;
  }
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  return surface;
}

}  // namespace

TextureCache::TextureCache(Engine& engine, std::string assetRoot)
    : engine_(engine), assetRoot_(std::move(assetRoot)) {}

// With the root "assets", "ui/a.svg" becomes "assets/ui/a.svg"; a path starting with a slash is
// taken as it is.
std::string TextureCache::Resolve(std::string_view path) const {
  if (!path.empty() && path.front() == '/') {
    return std::string(path);
  }
  return assetRoot_ + "/" + std::string(path);
}

bool TextureCache::IsSvg(std::string_view path) {
  if (path.size() < 4) {
    return false;
  }
  std::string ext(path.substr(path.size() - 4));
  // The extension matches in any case. The unsigned char parameter matters because tolower is
  // undefined for negative values other than EOF.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".svg";
}

// A positive value set here wins over the main camera's; 0 means neither is known, which SvgScale
// turns into scale 1.
float TextureCache::screenPixelsPerUnit() const {
  if (screenPixelsPerUnit_ > 0.0f) {
    return screenPixelsPerUnit_;
  }
  const Camera* camera = Camera::main(engine_);
  return camera != nullptr ? camera->pixelsPerUnit() : 0.0f;
}

std::shared_ptr<Texture> TextureCache::LoadTexture(std::string_view path) {
  if (auto it = textures_.find(path); it != textures_.end()) {
    return it->second;
  }
  const std::string file = Resolve(path);
  std::shared_ptr<Texture> texture;
  if (SDL_Surface* surface = IMG_Load(file.c_str())) {
    texture = SdlTexture::FromSurface(surface, std::string(path));
  } else {
    Log::Error("Unable to load image " + file + ": " + IMG_GetError());
  }
  // A failed load is stored as null too, so a missing file is read and logged once.
  textures_.emplace(std::string(path), texture);
  return texture;
}

float TextureCache::ValidScale(float scale) {
  // Zero, negative, NaN and infinite scales all become 1, so a scale used in a key compares equal
  // to itself.
  return scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

// Runs on the worker as well as on the loading thread, so it touches no member and hands its
// messages back for LoadSvgTexture to log. The caller gets the surface, which is null on failure.
TextureCache::Raster TextureCache::MakeRaster(const RasterCache& cache, const std::string& file,
                                              float scale) {
  Raster raster;
  std::size_t size = 0;
  void* data = SDL_LoadFile(file.c_str(), &size);
  if (data == nullptr) {
    raster.messages.emplace_back(true, "Unable to load image " + file + ": " + SDL_GetError());
    return raster;
  }
  // The hash covers the file's bytes, so the file is read even when the picture is cached; a hit
  // saves the rasterising.
  const std::uint64_t content =
      RasterCache::ContentHash(std::string_view(static_cast<const char*>(data), size));
  raster.entry = cache.Load(content, scale);
  if (raster.entry.surface != nullptr) {
    SDL_free(data);
    return raster;
  }
  // The first pass, at authored size, tells how large the picture is meant to be; at scale 1 it is
  // also the result.
  SDL_Surface* surface = RasteriseSvg(data, size, 0, 0);
  if (surface != nullptr && (surface->w <= 0 || surface->h <= 0)) {
    SDL_FreeSurface(surface);
    surface = nullptr;
  }
  if (surface == nullptr) {
    SDL_free(data);
    raster.messages.emplace_back(true, "Unable to read SVG image " + file);
    return raster;
  }
  const float authoredW = static_cast<float>(surface->w);
  const float authoredH = static_cast<float>(surface->h);
  if (scale != 1.0f) {
    float drawn = scale;
    const float longest = std::max(authoredW, authoredH) * scale;
    if (longest > static_cast<float>(MAX_TEXTURE_SIDE)) {
      raster.messages.emplace_back(false, "SVG image " + file +
                                              " would be too large at this screen scale; "
                                              "capped at " +
                                              std::to_string(MAX_TEXTURE_SIDE) + " pixels");
      // Shrinks both sides alike: a longest side twice the limit at scale 4 is drawn at scale 2.
      drawn *= static_cast<float>(MAX_TEXTURE_SIDE) / longest;
    }
    // Rounded up and at least 1, so a thin picture keeps a pixel: 10 by 1 at scale 0.25 gives 3 by
    // 1.
    const int w = std::max(1, static_cast<int>(std::ceil(authoredW * drawn)));
    const int h = std::max(1, static_cast<int>(std::ceil(authoredH * drawn)));
    if (SDL_Surface* scaled = RasteriseSvg(data, size, w, h)) {
      SDL_FreeSurface(surface);
      surface = scaled;
    } else {
      raster.messages.emplace_back(false, "Unable to rasterise SVG image " + file +
                                              " at its screen size; using its authored size");
    }
  }
  SDL_free(data);
  raster.entry = {surface, authoredW, authoredH};
  // Stored under the requested scale, even if the drawing was capped or fell back, because the
  // next Load asks with that scale.
  cache.Store(content, scale, raster.entry);
  return raster;
}

void TextureCache::RunWorker() {
  while (true) {
    std::unique_lock lock(jobsMutex_);
    jobsReady_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    // Checked before the queue, so shutdown does not wait for jobs that have not begun.
    if (stopping_) {
      return;
    }
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Released before the slow work, so the loading thread can queue or take back jobs meanwhile.
    lock.unlock();
    job.result.set_value(MakeRaster(job.cache, job.file, job.scale));
  }
}

TextureCache::~TextureCache() {
  // Written only when the first screen drew something and its list differs from the one read at
  // the start.
  if (rasterCache_.enabled() && !firstScreen_.empty() && firstScreen_ != startList_) {
    rasterCache_.WriteStartList(firstScreen_);
  }
  {
    std::lock_guard lock(jobsMutex_);
    stopping_ = true;
    jobs_.clear();  // their futures report a broken promise, and nobody waits on them
  }
  jobsReady_.notify_all();
  // The worker finishes the job in hand and ends. After that each remaining future holds a result
  // or a broken promise, so get() below cannot block.
  if (worker_ != nullptr) {
    SDL_WaitThread(worker_, nullptr);
  }
  for (auto& [key, future] : prefetched_) {
    try {
      SDL_FreeSurface(future.get().entry.surface);
    } catch (const std::future_error&) {
      // Never started: nothing to free.
    }
  }
}

std::size_t TextureCache::queuedPrefetches() const {
  const std::lock_guard lock(jobsMutex_);
  return jobs_.size();
}

// True means the job was still waiting and is now the caller's to make; its promise is gone, so
// the matching future must not be read. False for a prefetched key means the worker has begun or
// finished it.
bool TextureCache::TakeQueuedJob(const SvgKey& key) {
  const std::lock_guard lock(jobsMutex_);
  const std::string file = Resolve(key.first);
  const auto job = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) {
    return j.file == file && j.scale == key.second;
  });
  if (job == jobs_.end()) {
    return false;
  }
  jobs_.erase(job);
  return true;
}

void TextureCache::SetRasterFolder(std::filesystem::path folder) {
  // Set before the list is read and queued, since both the reading and the jobs use the new
  // folder.
  rasterCache_ = RasterCache(std::move(folder));
  // What the last start's first screen drew is read back on the worker while the game builds.
  startList_ = rasterCache_.ReadStartList();
  for (const auto& [path, scale] : startList_) {
    Queue({path, scale});
  }
}

// A screen showing 200 pixels per unit and a sprite authored at 100 give scale 2.
float TextureCache::SvgScale(float pixelsPerUnit) const {
  const float screen = screenPixelsPerUnit();
  return ValidScale(screen > 0.0f ? screen / pixelsPerUnit : 1.0f);
}

void TextureCache::Prefetch(std::string_view path, float pixelsPerUnit) {
  if (IsSvg(path) && pixelsPerUnit > 0.0f) {
    Queue({std::string(path), SvgScale(pixelsPerUnit)});
  }
}

void TextureCache::Queue(const SvgKey& key) {
  // A picture already loaded or on its way is not queued twice.
  if (svgTextures_.contains(key) || prefetched_.contains(key)) {
    return;
  }
  Job job{rasterCache_, Resolve(key.first), key.second, {}};
  // The future is taken before the job, and its promise with it, moves into the queue.
  prefetched_.emplace(key, job.result.get_future());
  {
    const std::lock_guard lock(jobsMutex_);
    jobs_.push_back(std::move(job));
  }
  jobsReady_.notify_one();
  if (worker_ == nullptr) {
    worker_ = SDL_CreateThread(
        [](void* cache) {
          static_cast<TextureCache*>(cache)->RunWorker();
          return 0;
        },
        "raster", this);
    // The futures go together with the jobs, or a load would find one whose promise is broken.
    // With worker_ still null, the next Queue tries again to start a thread.
    if (worker_ == nullptr) {
      // No thread to be had: the loads rasterise on the main thread as they come.
      const std::lock_guard lock(jobsMutex_);
      jobs_.clear();
      prefetched_.clear();
    }
  }
}

std::shared_ptr<Texture> TextureCache::LoadSvgTexture(std::string_view path, float scale,
                                                      Vector2* authoredSize) {
  scale = ValidScale(scale);
  const SvgKey key{std::string(path), scale};
  if (auto it = svgTextures_.find(key); it != svgTextures_.end()) {
    if (authoredSize != nullptr) {
      *authoredSize = it->second.authoredSize;
    }
    return it->second.texture;
  }
  // Reached only on a key's first load, so the list holds no repeats.
  if (engine_.time().frameCount() <= 1 && rasterCache_.enabled()) {
    firstScreen_.push_back(key);
  }
  Raster raster;
  if (auto it = prefetched_.find(key); it != prefetched_.end()) {
    if (TakeQueuedJob(key)) {
      // Not begun yet: made here rather than after everything queued before it.
      raster = MakeRaster(rasterCache_, Resolve(path), scale);
      ++madeOnLoad_;
    } else {
      // Waits only while the worker is still at it.
      raster = it->second.get();
    }
    // A future gives its result once, and the destructor reads those still in the map, so a used
    // one has to leave it.
    prefetched_.erase(it);
  } else {
    raster = MakeRaster(rasterCache_, Resolve(path), scale);
    ++madeOnLoad_;
  }
  for (const auto& [error, text] : raster.messages) {
    error ? Log::Error(text) : Log::Warning(text);
  }
  // The entry is made before the check, so a failed picture is remembered with a null texture and
  // is neither retried nor logged again.
  SvgEntry& entry = svgTextures_[key];
  if (raster.entry.surface == nullptr) {
    return nullptr;
  }
  entry.authoredSize = {raster.entry.authoredWidth, raster.entry.authoredHeight};
  entry.texture = SdlTexture::FromSurface(raster.entry.surface, std::string(path));
  if (authoredSize != nullptr) {
    *authoredSize = entry.authoredSize;
  }
  return entry.texture;
}

const Sprite* TextureCache::LoadSprite(std::string_view path, float pixelsPerUnit, Vector2 pivot) {
  // Written as a negation so that NaN is caught too.
  if (!(pixelsPerUnit > 0.0f)) {
    Log::Warning("Sprite " + std::string(path) + ": pixels per unit must be above 0; using 100");
    pixelsPerUnit = 100.0f;
  }
  const SpriteKey key{std::string(path), pixelsPerUnit, pivot.x, pivot.y};
  if (auto it = sprites_.find(key); it != sprites_.end()) {
    return it->second;
  }
  const Sprite* sprite = nullptr;
  if (IsSvg(path)) {
    Vector2 authored;
    if (auto texture = LoadSvgTexture(path, SvgScale(pixelsPerUnit), &authored)) {
      const RectInt rect{0, 0, texture->width(), texture->height()};
      // Sets the texture's density so that the world size does not depend on the raster scale: 100
      // authored pixels at 100 per unit, rasterised 250 wide, give 250 texture pixels per unit and
      // still 1 unit of width.
      const float texturePixelsPerUnit =
          static_cast<float>(texture->width()) / authored.x * pixelsPerUnit;
      sprite = &engine_.assets().Create<Sprite>(
          std::string(path), texture, rect, texturePixelsPerUnit, pivot, authored / pixelsPerUnit);
    }
  } else if (auto texture = LoadTexture(path)) {
    sprite = &engine_.assets().Create<Sprite>(std::string(path), texture,
                                              RectInt{0, 0, texture->width(), texture->height()},
                                              pixelsPerUnit, pivot);
  }
  // Null is kept as well, so later calls for the same path, density and pivot return at once.
  sprites_.emplace(key, sprite);
  return sprite;
}

// Makes a new sprite on each call, with no lookup by name. The region is checked only against a
// texture: in one 64 wide, x 48 with width 32 ends at 80 and falls back to the whole.
const Sprite* TextureCache::CreateSprite(std::string name, std::shared_ptr<Texture> texture,
                                         RectInt rect, float pixelsPerUnit, Vector2 pivot) {
  if (texture != nullptr) {
    const RectInt whole{0, 0, texture->width(), texture->height()};
    const bool inside = rect.x >= 0 && rect.y >= 0 && rect.width > 0 && rect.height > 0 &&
                        rect.x + rect.width <= whole.width && rect.y + rect.height <= whole.height;
    if (!inside) {
      Log::Warning("Sprite " + name + ": region lies outside texture " + texture->name() +
                   "; using the whole texture");
      rect = whole;
    }
  }
  return &engine_.assets().Create<Sprite>(std::move(name), std::move(texture), rect, pixelsPerUnit,
                                          pivot);
}

}  // namespace engine
