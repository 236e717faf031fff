#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"

namespace engine {

// What FontRegistry::Load found: ok, or the fonts that are missing and where they were sought.
struct FontLoadResult {
  bool ok = false;
  std::vector<std::string> missing;  // file names
  std::string message;               // one line for the log or the console
};

// The game's fonts, asked for by role: FontRegistry::Get(FontRole::Latin) for English,
// Get(FontRole::Chinese) for both Chinese scripts, each regular or bold.
//   Latin:   DejaVu Sans (DejaVuSans.ttf, DejaVuSans-Bold.ttf)
//   Chinese: WenQuanYi Micro Hei (wqy-microhei.ttc, face 0; it has no bold face, so bold is
//            emboldened by the rasteriser), which also covers Latin
// Each file is looked for in the font folder first (the assets' fonts/ folder unless set), then
// in the system's font folders. Load() must run once at start-up: a missing file makes it fail
// with a clear message; the app decides whether to go on. The registry is found by the UI
// through engine.Find<FontRegistry>() and must outlive every text label.
class FontRegistry {
 public:
  static constexpr const char* LATIN_REGULAR = "DejaVuSans.ttf";
  static constexpr const char* LATIN_BOLD = "DejaVuSans-Bold.ttf";
  static constexpr const char* CHINESE = "wqy-microhei.ttc";

  explicit FontRegistry(std::string fontFolder = std::string(SKYLEAP_ASSET_DIR) + "/fonts");
  ~FontRegistry();
  FontRegistry(const FontRegistry&) = delete;
  FontRegistry& operator=(const FontRegistry&) = delete;

  const std::string& fontFolder() const { return fontFolder_; }
  // Takes effect at the next Load.
  void SetFontFolder(std::string folder) { fontFolder_ = std::move(folder); }
  // Folders searched after the font folder; the Debian font packages' folders by default.
  void SetSystemFolders(std::vector<std::string> folders) { systemFolders_ = std::move(folders); }

  FontLoadResult Load();
  bool loaded() const { return loaded_; }

  // Null when that font did not load.
  const Font* Get(FontRole role, bool bold = false) const;

 private:
  std::string Find(const std::string& file) const;

  std::string fontFolder_;
  std::vector<std::string> systemFolders_;
  std::unique_ptr<Font> fonts_[2][2];  // [role][bold]
  bool loaded_ = false;
  bool ttfStarted_ = false;
};

}  // namespace engine
