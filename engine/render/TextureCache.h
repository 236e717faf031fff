#pragma once

#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/RasterCache.h"
#include "engine/render/RectInt.h"

struct SDL_Thread;

namespace engine {

class Engine;
class Sprite;
class Texture;

// Loads textures and sprites from the packaged assets once and keeps them. Paths are relative
// to the asset folder unless absolute. PNG (and the other raster formats SDL_image reads) load
// as they are; SVG is rasterised once, at load, for the current pixel scale: the screen's
// pixels per world unit divided by the sprite's pixels per unit, so authored art stays sharp on
// any screen. Failures are logged and give null; a failed path is not tried again.
//
// Rasterising is the dear part of loading art, so it is kept off the frames that need it: with
// a raster folder (SetRasterFolder) every picture drawn once is read back from the disk on later
// starts, and Prefetch rasterises (or reads back) pictures on a worker thread ahead of need, so
// that the load on the main thread only takes the finished pixels. The pictures the first frame
// draws are noted in the folder, and the next start reads them back on the worker from the
// moment the folder is set.
class TextureCache {
 public:
  static constexpr int MAX_TEXTURE_SIDE = 8192;

  explicit TextureCache(Engine& engine, std::string assetRoot = SKYLEAP_ASSET_DIR);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Where rasterised SVGs are kept between runs; empty (the default) keeps none.
  void SetRasterFolder(std::filesystem::path folder);
  const RasterCache& rasterCache() const { return rasterCache_; }

  // Whether path names SVG art (".svg" in any letter case), which is rasterised at load.
  static bool IsSvg(std::string_view path);

  // Screen pixels per world unit used to rasterise SVG sprites. Zero (the default): ask the
  // main camera at load time, or rasterise at the authored size when there is none.
  void SetScreenPixelsPerUnit(float pixelsPerUnit) { screenPixelsPerUnit_ = pixelsPerUnit; }
  float screenPixelsPerUnit() const;

  // A raster image file, at its own size.
  std::shared_ptr<Texture> LoadTexture(std::string_view path);
  // An SVG rasterised at scale times its authored size; authoredSize receives that size.
  std::shared_ptr<Texture> LoadSvgTexture(std::string_view path, float scale,
                                          Vector2* authoredSize = nullptr);

  // The whole image as a sprite (an asset of the engine, named after the path). pixelsPerUnit
  // is in authored pixels: an SVG 200 px wide at 100 pixels per unit is 2 world units wide
  // whatever the screen.
  const Sprite* LoadSprite(std::string_view path, float pixelsPerUnit = 100.0f,
                           Vector2 pivot = {0.5f, 0.5f});
  // Starts rasterising the SVG that LoadSprite(path, pixelsPerUnit) would load, on the worker
  // thread; nothing for other formats or pictures already loaded or on their way.
  void Prefetch(std::string_view path, float pixelsPerUnit = 100.0f);
  // Pictures prefetched and not yet taken by a load (finished or not).
  std::size_t pendingPrefetches() const { return prefetched_.size(); }
  // Prefetches the worker has not begun yet.
  std::size_t queuedPrefetches() const;
  // SVG pictures whose pixels a load had to make or read back itself, on the calling thread,
  // rather than take ready from the worker.
  std::size_t picturesMadeOnLoad() const { return madeOnLoad_; }
  // A region of a texture as a sprite (an asset of the engine).
  const Sprite* CreateSprite(std::string name, std::shared_ptr<Texture> texture, RectInt rect,
                             float pixelsPerUnit, Vector2 pivot = {0.5f, 0.5f});

  std::string Resolve(std::string_view path) const;

 private:
  using SpriteKey = std::tuple<std::string, float, float, float>;
  using SvgKey = std::pair<std::string, float>;
  struct SvgEntry {
    std::shared_ptr<Texture> texture;
    Vector2 authoredSize;
  };
  // An SVG's pixels made on any thread; its log lines wait for the main thread.
  struct Raster {
    RasterCache::Entry entry;
    std::vector<std::pair<bool, std::string>> messages;  // (is an error, text)
  };
  struct Job {
    RasterCache cache;
    std::string file;
    float scale;
    std::promise<Raster> result;
  };

  float SvgScale(float pixelsPerUnit) const;
  static float ValidScale(float scale);
  static Raster MakeRaster(const RasterCache& cache, const std::string& file, float scale);
  void RunWorker();
  // Removes the job for key from the queue when the worker has not begun it.
  bool TakeQueuedJob(const SvgKey& key);
  void Queue(const SvgKey& key);

  Engine& engine_;
  std::string assetRoot_;
  float screenPixelsPerUnit_ = 0.0f;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  std::map<SvgKey, SvgEntry> svgTextures_;
  std::map<SpriteKey, const Sprite*> sprites_;
  RasterCache rasterCache_;
  std::size_t madeOnLoad_ = 0;
  // The pictures the first frame drew, this start and (as read back) the last.
  RasterCache::PictureList firstScreen_;
  RasterCache::PictureList startList_;

  std::map<SvgKey, std::future<Raster>> prefetched_;
  mutable std::mutex jobsMutex_;
  std::condition_variable jobsReady_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  // An SDL thread, so that SDL frees what it keeps per thread (its error text) when it ends.
  SDL_Thread* worker_ = nullptr;
};

}  // namespace engine
