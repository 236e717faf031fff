#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/GameDelegate.h"
#include "game/core/MonoSingleton.h"
#include "game/ui/localization/CSVReader.h"
#include "game/ui/localization/LanguageCode.h"
#include "game/ui/localization/LocalizationTable.h"

namespace engine {
class KeyValueStore;
}

namespace game {

// The current language and its table of texts; reached through Instance(). Tables are the CSV
// files "<asset root>/Localization/<code>.csv" (a header line, then key and text per line). Only
// "EN", "ZH_CN" and "ZH_TW" ever name a file: any other code counts as a language without a
// table, and the service falls back to "EN". The chosen code is kept under "localization" in the
// key-value store that the engine provides (engine.Find<engine::KeyValueStore>()).
class LocalizationService : public MonoSingleton<LocalizationService> {
 public:
  static constexpr std::string_view DefaultLocalizationName = "EN";
  static constexpr std::string_view LocalizationPath = "Localization/";
  static constexpr std::string_view LOCALIZATION_KEY = "localization";
  static constexpr std::string_view TABLE_EXTENSION = ".csv";

  // Called after every change of language, subscribers in the order they subscribed.
  GameDelegate OnChangeLocalization;

  // The current code, shared by the whole process; "EN" before anything sets it.
  const std::string& Localization() const { return CurrentCode(); }
  // Switches the language: loads the code's table (falling back to "EN", whose missing table
  // gives an empty one), stores the code under "localization" and notifies the subscribers once.
  void SetLocalization(std::string_view code);

  // The language a start opens in: chosen (the player's stored code) or else the device's. Shows
  // it through the running service and gives the code; none while no service runs.
  static std::optional<std::string> ShowStartLanguage(const std::optional<std::string>& chosen);

  // "Localization/" followed by the current code.
  static std::string LocalizationFilePath();

  // "[EMPTY]" for an empty key, the key's text, or "[ERROR KEY <key>]" for a key not in the table.
  std::string GetTextByKey(std::string_view key) const;
  // The current table's keys in the order they were read.
  const std::vector<std::string>& GetLocalizations() const { return localizationLibrary.keys; }

  // The current code's table read from its file; none when the code has no table.
  static std::optional<LocalizationTable> LoadLocalizeFileHelper();
  static std::optional<std::vector<std::string>> GetLocalizationKeys();
  static std::optional<LocalizationTable> GetLocalizationKeyValue();

  // Builds a table from a CSV grid: the first row is the header; in every other row the first
  // cell is the key and the others are texts. A pair joins when key and text are both non-empty;
  // a key already in the table logs "Key <key> already exist" and keeps its first text.
  static LocalizationTable ParseLocalizeFile(const CsvGrid& grid);

  // What lookups give without a table: "[EMPTY]" or "[ERROR KEY <key>]".
  static std::string MissingText(std::string_view key);

  // The folder holding "Localization/"; the packaged assets unless changed (tests use their own).
  static void SetAssetRoot(std::filesystem::path root);
  static const std::filesystem::path& AssetRoot();

  void Awake() override { Initialize(); }

 private:
  static std::string& CurrentCode();
  static std::optional<LocalizationTable> ReadTable(std::string_view code);

  void Initialize();
  std::string GetLocalization() const;
  void SaveLocalization(std::string_view code);
  engine::KeyValueStore* Store() const;

  LocalizationTable localizationLibrary;
  bool warnedNoStore_ = false;
};

}  // namespace game
