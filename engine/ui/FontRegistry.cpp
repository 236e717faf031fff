/*
 * Finds the font files, opens each face once as a test and hands out the resulting fonts by role
 * and weight. Load drives it: it starts SDL_ttf if needed, walks the table of faces, resolves each
 * file with Find and fills fonts_. The registry owns both the fonts and its start of SDL_ttf, so
 * their shutdown order matters.
 */
#include "engine/ui/FontRegistry.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/ui/sdl/SdlFont.h"

namespace engine {
namespace {

struct FaceSpec {
  FontRole role;
  bool bold;
  const char* file;
  int faceIndex;
  bool syntheticBold;
};

// The Chinese file appears twice; its bold entry differs only in the synthetic bold flag.
constexpr FaceSpec kFaces[] = {
    {FontRole::Latin, false, FontRegistry::LATIN_REGULAR, 0, false},
    {FontRole::Latin, true, FontRegistry::LATIN_BOLD, 0, false},
    {FontRole::Chinese, false, FontRegistry::CHINESE, 0, false},
    {FontRole::Chinese, true, FontRegistry::CHINESE, 0, true},
};

// The first index into fonts_; the second is 1 for bold.
int Index(FontRole role) {
  return role == FontRole::Latin ? 0 : 1;
}

}  // namespace

FontRegistry::FontRegistry(std::string fontFolder)
    : fontFolder_(std::move(fontFolder)),
      systemFolders_{"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/wqy"} {}

FontRegistry::~FontRegistry() {
  // Members are destroyed only after this body, so the fonts are released by hand: they must close
  // their TTF_Font handles before TTF_Quit.
  for (auto& role : fonts_) {
    for (auto& font : role) {
      font.reset();
    }
  }
  if (ttfStarted_) {
    TTF_Quit();
  }
}

// The first match wins, and an empty result means not found. The error_code overload makes an
// inaccessible folder count as no match instead of throwing.
std::string FontRegistry::Find(const std::string& file) const {
  std::error_code ec;
  if (!fontFolder_.empty()) {
    const std::filesystem::path p = std::filesystem::path(fontFolder_) / file;
    if (std::filesystem::is_regular_file(p, ec)) {
      return p.string();
    }
  }
  for (const std::string& folder : systemFolders_) {
    const std::filesystem::path p = std::filesystem::path(folder) / file;
    if (std::filesystem::is_regular_file(p, ec)) {
      return p.string();
    }
  }
  return {};
}

FontLoadResult FontRegistry::Load() {
  FontLoadResult result;
  // A repeated Load destroys the earlier fonts, so pointers obtained from Get before it must be
  // fetched again.
  for (auto& role : fonts_) {
    for (auto& font : role) {
      font.reset();
    }
  }
  loaded_ = false;
  // Started once however often Load runs, to match the single TTF_Quit in the destructor.
  if (!ttfStarted_) {
    if (TTF_Init() != 0) {
      result.message = std::string("Unable to start the font renderer: ") + TTF_GetError();
      Log::Error(result.message);
      return result;
    }
    ttfStarted_ = true;
  }
  std::string searched = fontFolder_;
  for (const std::string& folder : systemFolders_) {
    searched += ", " + folder;
  }
  for (const FaceSpec& spec : kFaces) {
    const std::string path = Find(spec.file);
    auto font = path.empty()
                    ? nullptr
                    : std::make_unique<Font>(spec.file, path, spec.faceIndex, spec.syntheticBold);
    // Opening it once proves the file is a font, not just a file of that name.
    if (font != nullptr && FontAccess::At(*font, 16, 0) == nullptr) {
      font.reset();
    }
    if (font == nullptr) {
      // Without the Chinese file both of its entries fail, but its name is reported once.
      if (std::find(result.missing.begin(), result.missing.end(), spec.file) ==
          result.missing.end()) {
        result.missing.emplace_back(spec.file);
      }
      continue;
    }
    fonts_[Index(spec.role)][spec.bold ? 1 : 0] = std::move(font);
  }
  result.ok = result.missing.empty();
  if (!result.ok) {
    result.message = "Missing fonts:";
    for (const std::string& file : result.missing) {
      result.message += " " + file;
    }
    result.message += " (looked in " + searched + ")";
    Log::Error(result.message);
  } else {
    result.message = "Fonts loaded";
  }
  // Fonts that did open remain available from Get even when this is false.
  loaded_ = result.ok;
  return result;
}

const Font* FontRegistry::Get(FontRole role, bool bold) const {
  return fonts_[Index(role)][bold ? 1 : 0].get();
}

}  // namespace engine
