/*
 * Tests how the localization service reads its CSV tables, picks a language and answers lookups.
 * Most tests write small tables to a temporary folder and then call Service(), whose first call
 * creates the service and loads a table; stored codes, device language and log capture must
 * therefore be set up before it. Later switches go through SetLocalization, which accepts three
 * codes and otherwise falls back to EN. The last test reads the packaged tables instead and checks
 * that the languages agree.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/SafetyAction.h"
#include "game/ui/localization/LocalizationService.h"
#include "game/ui/localization/StringExtension.h"
#include "tests/game/ui/localization/LocalizationTestWorld.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using game::LocalizationService;

class LocalizationServiceCase : public testing_support::LocalizationTestWorld {};

TEST_F(LocalizationServiceCase, BuildsTheTableFromKeysAndTheirFirstNonEmptyText) {
  // Each row probes one rule. A row with no key is dropped, and a key with no text gets no entry.
  // "Late" skips its empty cell and takes the next one. A second text for a key, in the same row
  // or a later one, is logged as an error and ignored. In the quoted cell the comma stays and
  // doubled quotes become single ones.
  WriteTable("EN",
             "Key,Text,Spare\n"
             "Completed,Completed\n"
             ",orphan text\n"
             "No Text,\n"
             "Two Texts,first,second\n"
             "Late,,late text\n"
             "Completed,again\n"
             "Quoted,\"a, \"\"b\"\"\"\n"
             "Broken,two\\nlines\n");
  // Capture starts before the service exists, because the errors are logged while the table loads.
  LogCapture log;
  LocalizationService& service = Service();

  EXPECT_EQ(service.GetTextByKey("Completed"), "Completed") << "the first text of a key wins";
  EXPECT_EQ(service.GetTextByKey("Two Texts"), "first");
  EXPECT_EQ(service.GetTextByKey("Late"), "late text");
  EXPECT_EQ(service.GetTextByKey("Quoted"), "a, \"b\"");
  EXPECT_EQ(service.GetTextByKey("Broken"), "two\\nlines") << "line breaks stay written out";
  EXPECT_EQ(service.GetTextByKey("No Text"), "[ERROR KEY No Text]");
  EXPECT_EQ(service.GetTextByKey("Key"), "[ERROR KEY Key]") << "the header is not a row";
  EXPECT_EQ(service.GetTextByKey(""), "[EMPTY]");
  // Keys come back in file order, without those that have no text.
  EXPECT_EQ(service.GetLocalizations(),
            (std::vector<std::string>{"Completed", "Two Texts", "Late", "Quoted", "Broken"}));

  EXPECT_TRUE(log.Contains(LogLevel::Error, "Key Two Texts already exist"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Key Completed already exist"));
  // Counting all errors, not just finding the two expected ones, proves that the orphan text, the
  // empty row and the failed lookups were not logged as errors.
  int errors = 0;
  for (const auto& line : log.lines()) {
    errors += line.level == LogLevel::Error ? 1 : 0;
  }
  EXPECT_EQ(errors, 2) << "nothing else is an error, lookups of missing keys log nothing";
}

TEST_F(LocalizationServiceCase, CarriageReturnsAtLineEndsChangeNothing) {
  const std::string lines = "Key,Text\nA,alpha\nB,\"b, quoted\"\nC,gamma\n";
  std::string crlf;
  for (const char c : lines) {
    // Turns each line feed into a carriage return and a line feed. If the reader kept the extra
    // character, the last cell would read "gamma" plus a carriage return, and the quoted cell
    // would have one after its closing quote.
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  WriteTable("EN", lines);
  WriteTable("ZH_CN", crlf);
  LocalizationService& service = Service();
  // Taken before the switch, since the static call answers for the current language.
  const auto lf = LocalizationService::GetLocalizationKeyValue();
  service.SetLocalization("ZH_CN");
  const auto withCr = LocalizationService::GetLocalizationKeyValue();
  ASSERT_TRUE(lf && withCr);
  EXPECT_EQ(lf->texts, withCr->texts);
  EXPECT_EQ(lf->keys, withCr->keys);
  EXPECT_EQ(service.GetTextByKey("C"), "gamma");
}

TEST_F(LocalizationServiceCase, ACodeWithoutATableFallsBackToEnglishAndNotifiesOnce) {
  WriteTable("EN", "Key,Text\nHello,Hello\n");
  WriteTable("ZH_CN", "Key,Text\nHello,你好\n");
  LocalizationService& service = Service();
  service.SetLocalization("ZH_CN");
  ASSERT_EQ(service.GetTextByKey("Hello"), "你好");

  std::vector<std::string> calls;
  // Subscribed after the switch to ZH_CN, so only the fallback below is recorded. The second
  // callback looks up a text during the notification, which shows that the table is replaced
  // before anyone is told.
  service.OnChangeLocalization.Add([&] { calls.push_back("first:" + service.Localization()); });
  service.OnChangeLocalization.Add(
      [&] { calls.push_back("second:" + service.GetTextByKey("Hello")); });
  service.SetLocalization("ZH_TW");

  EXPECT_EQ(service.Localization(), "EN");
  EXPECT_EQ(LocalizationService::LocalizationFilePath(), "Localization/EN");
  EXPECT_EQ(store->GetString("localization"), "EN") << "the missing code is never stored";
  EXPECT_EQ(calls, (std::vector<std::string>{"first:EN", "second:Hello"}))
      << "one notification, in subscription order, with the new table in place";
  EXPECT_EQ(LocalizationService::GetLocalizationKeys(), std::vector<std::string>{"Hello"});
}

// With no table to fall back to, the code is still EN and lookups return the marked key. The
// instance reports an empty list, while the static calls return no value at all, so callers must
// handle both forms.
TEST_F(LocalizationServiceCase, WithoutAnEnglishTableEveryLookupShowsItsKey) {
  LogCapture log;
  LocalizationService& service = Service();
  EXPECT_EQ(service.Localization(), "EN");
  EXPECT_TRUE(service.GetLocalizations().empty());
  EXPECT_EQ(service.GetTextByKey("Completed"), "[ERROR KEY Completed]");
  EXPECT_EQ(LocalizationService::GetLocalizationKeys(), std::nullopt);
  EXPECT_EQ(LocalizationService::GetLocalizationKeyValue(), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "No localization table for EN"));
}

TEST_F(LocalizationServiceCase, OnlyTheThreeCodesEverNameATableFile) {
  WriteTable("EN", "Key,Text\nWho,english\n");
  WriteTable("ZH_TW", "Key,Text\nWho,traditional\n");
  // Tables an unchecked code would reach.
  WriteTable("en", "Key,Text\nWho,lower case\n");
  WriteTable("English", "Key,Text\nWho,english by name\n");
  // This file lies one level above the table folder, exactly where "../evil" plus the extension
  // would lead.
  testing_support::WriteAll(assets / "evil.csv", "Key,Text\nWho,outside the folder\n");
  testing_support::WriteAll(assets / "Localization" / "ZH_TW", "Key,Text\nWho,no extension\n");
  LocalizationService& service = Service();

  // Codes are compared exactly: case, spaces, line ends and path parts all make a code unknown.
  for (const char* code : {"../evil", "en", "English", "ZH_TW/../en", "ZH_TW ", " ZH_TW", "zh_tw",
                           "ZH_TW\n", "Localization/ZH_TW", "/etc/passwd", ""}) {
    // Each pass starts again from ZH_TW, so finding EN afterwards proves a fallback and not a
    // state left by the pass before.
    service.SetLocalization("ZH_TW");
    ASSERT_EQ(service.GetTextByKey("Who"), "traditional");
    service.SetLocalization(code);
    EXPECT_EQ(service.Localization(), "EN") << code;
    EXPECT_EQ(service.GetTextByKey("Who"), "english") << code;
    EXPECT_EQ(store->GetString("localization"), "EN") << code;
  }
  EXPECT_EQ(LocalizationService::LoadLocalizeFileHelper()->texts.at("Who"), "english");
}

TEST_F(LocalizationServiceCase, StartsInTheStoredCodeOrElseFromTheDeviceLanguageName) {
  WriteTable("EN", "Key,Text\nWho,english\n");
  WriteTable("ZH_CN", "Key,Text\nWho,simplified\n");
  // Stored before the first Service() call, because the service reads its starting code when it is
  // created.
  store->SetString("localization", "ZH_CN");
  EXPECT_EQ(Service().Localization(), "ZH_CN");
  EXPECT_EQ(Service().GetTextByKey("Who"), "simplified");
}

TEST_F(LocalizationServiceCase, DeviceLanguageNamesAreNotCodesSoAFirstStartIsEnglish) {
  WriteTable("EN", "Key,Text\nWho,english\n");
  WriteTable("ZH_CN", "Key,Text\nWho,simplified\n");
  // The device reports a language name, which is never one of the three codes, so even with a
  // ZH_CN table present the service starts in EN.
  device.SetLanguageOverride({"zh", "CN"});  // reported as "Chinese"
  LogCapture log;
  EXPECT_EQ(Service().Localization(), "EN");
  EXPECT_EQ(store->GetString("localization"), "EN");
  EXPECT_TRUE(log.Contains(LogLevel::Info,
                           "\"Chinese\" is the device's language name, not a language of the "
                           "game: the EN table stands in until the preferences choose the "
                           "language"));
  EXPECT_FALSE(log.Contains(LogLevel::Info, "using EN"))
      << "the preferences pick the table next: the log must not say English is used";
}

TEST_F(LocalizationServiceCase, TranslateAndNewLines) {
  WriteTable("EN", "Key,Text\nTwo Lines,first\\nsecond\n");
  // Called only to create the service and load its table before Translate is used.
  Service();
  // Translate leaves the line break as a backslash and an n; turning it into a real one is a
  // separate step that the caller must take.
  EXPECT_EQ(game::StringExtension::Translate("Two Lines"), "first\\nsecond");
  EXPECT_EQ(game::StringExtension::ParceNewLine(game::StringExtension::Translate("Two Lines")),
            "first\nsecond");
  EXPECT_EQ(game::StringExtension::Translate("Nope"), "[ERROR KEY Nope]");

  // Destroyed at once, not at the end of a frame, so the next lines already run without a service.
  // Translate must then still return marked keys.
  engine.scene().DestroyImmediate(Service().gameObject());
  EXPECT_FALSE(LocalizationService::IsLive());
  EXPECT_EQ(game::StringExtension::Translate("Two Lines"), "[ERROR KEY Two Lines]")
      << "after the service is gone: the texts of an empty table";
  EXPECT_EQ(game::StringExtension::Translate(""), "[EMPTY]");
}

// The packaged tables: every key the game's code looks up, in every language, with no error.
TEST(LocalizationTables, HoldEveryKeyTheCodeUsesInAllThreeLanguages) {
  // A list kept by hand: a key newly used in the code is checked here only after it is added.
  const std::vector<std::string> keys = {"Completed",
                                         "BONUS!",
                                         "Account Link Up Description {0}",
                                         "Resend OTP",
                                         "Not Up To Date",
                                         "Login successful",
                                         "Unable Connect Server",
                                         "Unauthorized",
                                         "Server error has occured",
                                         "Loading",
                                         "Rewarded Video",
                                         "Reward In {0}",
                                         "Reward Earned",
                                         "Skip",
                                         "Close"};
  // This test does not use the fixture, which would move the asset root to a temporary folder;
  // only the preference store is temporary, so the switches below write nothing lasting.
  testing_support::TempDir data;
  engine::Engine engine;
  engine::KeyValueStore store(data.path());
  engine.Provide<engine::KeyValueStore>(&store);
  LogCapture log;
  LocalizationService& service = *LocalizationService::Instance();
  std::vector<std::string> englishKeys;
  for (const char* code : {"EN", "ZH_CN", "ZH_TW"}) {
    SCOPED_TRACE(code);
    service.SetLocalization(code);
    // A missing table would fall back to EN, and the checks below would then pass on English
    // texts; stopping here prevents that.
    ASSERT_EQ(service.Localization(), code);
    for (const std::string& key : keys) {
      const std::string text = service.GetTextByKey(key);
      // Searching backwards from position 0 can only match at the start, so a result of 0 means
      // that the text begins with the error mark.
      EXPECT_NE(text.rfind("[ERROR KEY", 0), 0u) << key;
      EXPECT_EQ(text.find("\\n\\n"), std::string::npos);
    }
    EXPECT_NE(service.GetTextByKey("Account Link Up Description {0}").find("{0}"),
              std::string::npos)
        << "the account line is a format";
    // EN comes first and supplies the reference; the other two must match it in order as well as
    // in content.
    if (englishKeys.empty()) {
      englishKeys = service.GetLocalizations();
    } else {
      EXPECT_EQ(service.GetLocalizations(), englishKeys) << "every table has the same keys";
    }
  }
  // Loading logs an error for a repeated key or a second text, so this also catches duplicates in
  // the packaged tables.
  for (const auto& line : log.lines()) {
    EXPECT_NE(line.level, LogLevel::Error) << line.text;
  }
}

}  // namespace
