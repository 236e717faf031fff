#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"

namespace {

using engine::DeviceLanguage;

// Sets the locale variables for one test and puts the old ones back afterwards.
class LocaleEnvironment {
 public:
  // Saves and then unsets all four variables, so a test starts with no locale at all.
  LocaleEnvironment() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // nullopt marks a variable that was not set, so that it is unset again later and not
      // restored as an empty string.
      saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  ~LocaleEnvironment() {
    // saved_[i] belongs to kNames[i], because the constructor filled it in the same order.
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) {
        setenv(kNames[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
  }
  // A copy would restore the variables a second time, possibly in the middle of another test.
  LocaleEnvironment(const LocaleEnvironment&) = delete;
  LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

 private:
  // The first three take precedence over LANG for messages, so one left set would hide the value a
  // test gives LANG.
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

TEST(Device, ReadsTheFirstPreferredLanguageOfThePlatform) {
  engine::Engine e;
  engine::Device device(e);
  LocaleEnvironment env;
  struct Case {
    const char* lang;
    DeviceLanguage expected;
    const char* locale;
  };
  // The encoding after the dot is dropped. Without a region the locale has no underscore, and the
  // "C" locale counts as English.
  const Case cases[] = {
      {"zh_CN.UTF-8", {"zh", "CN"}, "zh_CN"},
      {"zh_TW.UTF-8", {"zh", "TW"}, "zh_TW"},
      {"en_US.UTF-8", {"en", "US"}, "en_US"},
      {"ja", {"ja", ""}, "ja"},
      {"C", {"en", ""}, "en"},
  };
  for (const Case& c : cases) {
    // The device already exists here, so it has to read the environment on each call rather than
    // once when built.
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(device.language(), c.expected) << c.lang;
    EXPECT_EQ(device.locale(), c.locale) << c.lang;
  }
  unsetenv("LANG");
  EXPECT_EQ(device.language(), (DeviceLanguage{"en", ""}));
}

TEST(Device, LanguageOverrideWinsUntilCleared) {
  engine::Engine e;
  engine::Device device(e);
  LocaleEnvironment env;
  setenv("LANG", "en_GB.UTF-8", 1);
  device.SetLanguageOverride({"zh-Hant", "TW"});
  EXPECT_EQ(device.language(), (DeviceLanguage{"zh-Hant", "TW"}));
  // The locale is language and region joined by an underscore; the hyphen inside the language
  // stays.
  EXPECT_EQ(device.locale(), "zh-Hant_TW");
  device.ClearLanguageOverride();
  // Clearing goes back to the value in LANG, which was set before the override.
  EXPECT_EQ(device.locale(), "en_GB");
}

TEST(Device, IsFoundThroughTheEngineAndKnowsTheApp) {
  engine::Engine e;
  {
    engine::Device device(e);
    EXPECT_EQ(e.Find<engine::Device>(), &device);
    EXPECT_EQ(device.version(), SKYLEAP_VERSION);
    EXPECT_EQ(device.packageId(), "com.skyleap.game");
  }
  EXPECT_EQ(e.Find<engine::Device>(), nullptr);
}

TEST(Device, OpensOnlyWellFormedAddressesAndReportsFailure) {
  engine::Engine e;
  engine::Device device(e);
  engine::LogCapture log;
  std::vector<std::string> opened;
  bool succeed = true;
  // Captures by reference, so changing `succeed` later changes what the opener returns.
  device.SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return succeed;
  });

  // Among these are a missing scheme, one starting with a digit, nothing after the colon, and
  // spaces or a line break inside the address.
  for (const char* bad : {"", "no address", "://x", "1http://x", "http:", "https://a b",
                          "https://a\nb", "ht tp://x"}) {
    EXPECT_FALSE(device.OpenURL(bad)) << bad;
  }
  // Refused addresses must not reach the opener at all.
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Refused to open"));

  // Schemes other than those of the web are accepted when the address is well formed.
  EXPECT_TRUE(device.OpenURL("market://details?id=com.skyleap.game"));
  EXPECT_TRUE(device.OpenURL("https://example.org/path?q=1"));
  succeed = false;
  // This address is well formed, so it does reach the opener and is recorded; false is the
  // opener's own answer passed on.
  EXPECT_FALSE(device.OpenURL("https://example.org/"));
  EXPECT_EQ(opened,
            (std::vector<std::string>{"market://details?id=com.skyleap.game",
                                      "https://example.org/path?q=1", "https://example.org/"}));
}

TEST(Device, VibrateLogsOnTheDesktop) {
  engine::Engine e;
  engine::Device device(e);
  engine::LogCapture log;
  device.Vibrate();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Vibrate"));
}

}  // namespace
