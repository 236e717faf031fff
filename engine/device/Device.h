#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Engine;

// The device's language as the platform reports it: a language ("en", "zh", or with a script,
// "zh-Hant") and a country or region ("US", "CN", "TW"; empty when none is set).
struct DeviceLanguage {
  std::string language;
  std::string country;
  bool operator==(const DeviceLanguage&) const = default;
};

// Facts about the device and the app, and the platform's small services: the system language,
// the app's version and package id, opening an address, a short vibration.
// The service registers itself with the engine (engine.Find<Device>()) for its lifetime.
class Device {
 public:
  static constexpr std::string_view PACKAGE_ID = "com.skyleap.game";

  // Opens an address through the platform; false when it could not.
  using UrlOpener = std::function<bool(const std::string& url)>;

  explicit Device(Engine& engine);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // The first of the user's preferred languages, or the override when one is set. With no
  // language set at all (or the plain "C"/"POSIX" locale) it is "en" with no country.
  DeviceLanguage language() const;
  // "en", "zh_CN", "zh-Hant_TW": the language, then "_" and the country when there is one.
  std::string locale() const;
  // Tests and the automation console pretend to be a device in another language.
  void SetLanguageOverride(DeviceLanguage language);
  void ClearLanguageOverride();

  // The app's version, "major.minor.build".
  std::string version() const;
  std::string packageId() const { return std::string(PACKAGE_ID); }

  // Opens a web address or a store page ("https://…", "market://details?id=…"). An address
  // that is not "scheme:rest" is refused and a failure is logged; true when it was opened.
  bool OpenURL(const std::string& url);
  // Replaces the platform's opener (headless runs and tests must not start a browser).
  void SetUrlOpener(UrlOpener opener);

  // The platform's default short vibration; on the desktop an info line "Vibrate".
  void Vibrate();

 private:
  Engine& engine_;
  std::optional<DeviceLanguage> languageOverride_;
  UrlOpener opener_;
};

}  // namespace engine
