/*
 * Answers language and version queries and opens addresses, with SDL as the platform side. A
 * language override, when set, wins over what SDL reports, and locale() is built from the same
 * answer. OpenURL checks the form of the address first and only then calls the replaceable opener.
 * The service publishes itself with the engine in its constructor and withdraws in its destructor.
 */
#include "engine/device/Device.h"

#include <cctype>
#include <utility>

#include <SDL.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

bool OpenWithSdl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("Unable to open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

// "scheme:rest": a letter, then letters, digits, '+', '-' or '.', a colon, and no spaces or
// control characters anywhere.
bool LooksLikeUrl(const std::string& url) {
  const std::size_t colon = url.find(':');
  // The colon may be neither first nor last, so ":x" and "mailto:" both fail. The cast is needed
  // because isalpha is undefined for negative char values.
  if (colon == std::string::npos || colon == 0 || colon + 1 == url.size() ||
      std::isalpha(static_cast<unsigned char>(url[0])) == 0) {
    return false;
  }
  for (std::size_t i = 0; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (std::isalnum(c) == 0 && c != '+' && c != '-' && c != '.') {
      return false;
    }
  }
  for (const char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7F) {
      return false;
    }
  }
  return true;
}

// For log lines: control characters would break the line apart.
std::string Printable(const std::string& text) {
  std::string out = text;
  for (char& ch : out) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) {
      ch = '?';
    }
  }
  return out;
}

DeviceLanguage PlatformLanguage() {
  DeviceLanguage result;
  // SDL ends the list with an entry whose language is null, so checking entry 0 also covers an
  // empty list. The strings are copied into the result before SDL_free releases them.
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (locales != nullptr) {
    if (locales[0].language != nullptr) {
      result.language = locales[0].language;
      result.country = locales[0].country != nullptr ? locales[0].country : "";
    }
    SDL_free(locales);
  }
  // The POSIX locale is the system's untranslated English.
  if (result.language.empty() || result.language == "C" || result.language == "POSIX") {
    return DeviceLanguage{"en", ""};
  }
  return result;
}

}  // namespace

Device::Device(Engine& engine) : engine_(engine), opener_(OpenWithSdl) {
  engine_.Provide<Device>(this);
}

Device::~Device() {
  // Another Device may have been provided since, and its entry must stay.
  if (engine_.Find<Device>() == this) {
    engine_.Provide<Device>(nullptr);
  }
}

DeviceLanguage Device::language() const {
  return languageOverride_ ? *languageOverride_ : PlatformLanguage();
}

std::string Device::locale() const {
  const DeviceLanguage l = language();
  return l.country.empty() ? l.language : l.language + "_" + l.country;
}

void Device::SetLanguageOverride(DeviceLanguage language) {
  languageOverride_ = std::move(language);
}

void Device::ClearLanguageOverride() {
  languageOverride_.reset();
}

std::string Device::version() const {
  return SKYLEAP_VERSION;
}

bool Device::OpenURL(const std::string& url) {
  if (!LooksLikeUrl(url)) {
    Log::Warning("Refused to open \"" + Printable(url) + "\": not an address");
    return false;
  }
  Log::Info("Open URL " + url);
  return opener_(url);
}

void Device::SetUrlOpener(UrlOpener opener) {
  // An empty function brings back the SDL opener, so OpenURL can call opener_ without checking it.
  opener_ = opener ? std::move(opener) : UrlOpener(OpenWithSdl);
}

void Device::Vibrate() {
  Log::Info("Vibrate");
}

}  // namespace engine
