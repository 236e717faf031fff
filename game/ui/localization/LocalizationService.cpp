/*
 * Switches the game between languages and looks texts up in the table loaded for the current one.
 * A switch runs through SetLocalization, which sets the shared code, reads the file that code
 * names, retries with the default when there is none, and only then replaces the table, stores the
 * code and notifies. The file readers are static and take the code from that shared state, so it
 * has to be set before they run. A lookup that finds nothing gives a marker text instead of
 * failing.
 */
#include "game/ui/localization/LocalizationService.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/SafetyAction.h"
#include "game/ui/localization/SystemLanguage.h"

namespace game {
namespace {

std::filesystem::path& AssetRootStorage() {
  // Built on first use, so static calls work before any service exists.
  static std::filesystem::path root = SKYLEAP_ASSET_DIR;
  return root;
}

// A stored or reported language for a log line: short, on one line.
std::string Printable(std::string_view text) {
  constexpr std::size_t MAX_SHOWN = 40;
  std::string out(text.substr(0, MAX_SHOWN));
  for (char& c : out) {
    // The cast matters where char is signed: bytes of 0x80 and above would be negative there,
    // count as below 0x20 and turn every non-ASCII letter into '?'.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      c = '?';
    }
  }
  if (text.size() > MAX_SHOWN) {
    out += "...";
  }
  return out;
}

}  // namespace

std::string& LocalizationService::CurrentCode() {
  static std::string code(DefaultLocalizationName);
  return code;
}

// Affects later reads only; a table already loaded stays until the next SetLocalization.
void LocalizationService::SetAssetRoot(std::filesystem::path root) {
  AssetRootStorage() = std::move(root);
}

const std::filesystem::path& LocalizationService::AssetRoot() {
  return AssetRootStorage();
}

std::string LocalizationService::LocalizationFilePath() {
  return std::string(LocalizationPath) + CurrentCode();
}

void LocalizationService::Initialize() {
  const std::string code = GetLocalization();
  const engine::KeyValueStore* store = Store();
  // Tells a stored but unknown code, which SetLocalization reports and replaces, from a device
  // name such as "English", which is expected when nothing is stored.
  const bool stored = store != nullptr && store->HasKey(LOCALIZATION_KEY);
  if (!stored && !ParseLanguageCode(code)) {
    // A first start reports the device's language by name; the preference store picks the table
    // from the device language right after.
    engine::Log::Info("\"" + Printable(code) +
                      "\" is the device's language name, not a language of the game: the " +
                      std::string(DefaultLocalizationName) +
                      " table stands in until the preferences choose the language");
    // This also stores "EN" when there is a store, so the next start finds a stored code and skips
    // this branch.
    SetLocalization(DefaultLocalizationName);
    return;
  }
  SetLocalization(code);
}

void LocalizationService::SetLocalization(std::string_view code) {
  // The argument may be a view of the current code itself.
  std::string newCode(code);
  // Set before loading because LoadLocalizeFileHelper reads the code from here, not from an
  // argument.
  CurrentCode() = newCode;
  std::optional<LocalizationTable> table = LoadLocalizeFileHelper();
  if (!table) {
    // Stops the recursion: the default code never retries itself, so the fallback goes one call
    // deep at most.
    if (newCode != DefaultLocalizationName) {
      if (ParseLanguageCode(newCode)) {
        engine::Log::Warning("No localization table for " + newCode + ", using " +
                             std::string(DefaultLocalizationName));
      } else {
        engine::Log::Info("\"" + Printable(newCode) + "\" is not a language of the game, using " +
                          std::string(DefaultLocalizationName));
      }
      SetLocalization(DefaultLocalizationName);
      // The inner call has already stored the default code and notified. With "FR", "EN" is stored
      // and subscribers hear of one change; going on here would store "FR" and notify again.
      return;
    }
    engine::Log::Error("No localization table for " + newCode + ": every text shows its key");
    table.emplace();
  }
  localizationLibrary = std::move(*table);
  SaveLocalization(newCode);
  // Comes last, so subscribers that look up texts already get the new table and code.
  SafetyAction::SafeInvoke(OnChangeLocalization);
}

// The result is the language asked for, not always the one shown: a chosen "FR" comes back as "FR"
// while Localization() gives "EN".
std::optional<std::string> LocalizationService::ShowStartLanguage(
    const std::optional<std::string>& chosen) {
  LocalizationService* service = Instance();
  if (service == nullptr) {
    return std::nullopt;
  }
  std::string language;
  std::string why;
  if (chosen) {
    language = *chosen;
    why = "the language chosen in the settings";
  } else {
    const engine::Device* device = service->engine().Find<engine::Device>();
    const engine::DeviceLanguage deviceLanguage =
        device != nullptr ? device->language() : engine::DeviceLanguage{"en", ""};
    language = std::string(LanguageCodeName(SystemLanguage::ToLanguageCode(deviceLanguage)));
    why = "the device language " + Printable(deviceLanguage.language) +
          (deviceLanguage.country.empty() ? "" : "_" + Printable(deviceLanguage.country));
  }
  service->SetLocalization(language);
  // A code the game does not know falls back to the default table, which SetLocalization says.
  if (service->Localization() == language) {
    engine::Log::Info("Texts in " + language + ": " + why);
  }
  return language;
}

std::string LocalizationService::MissingText(std::string_view key) {
  if (key.empty()) {
    return "[EMPTY]";
  }
  return "[ERROR KEY " + std::string(key) + "]";
}

std::string LocalizationService::GetTextByKey(std::string_view key) const {
  if (!key.empty()) {
    if (const std::string* text = localizationLibrary.Find(key)) {
      return *text;
    }
  }
  return MissingText(key);
}

std::optional<LocalizationTable> LocalizationService::ReadTable(std::string_view code) {
  // The path is built from the code's own name, never from the text that asked for it.
  const std::optional<LanguageCode> language = ParseLanguageCode(code);
  if (!language) {
    return std::nullopt;
  }
  const std::filesystem::path file =
      AssetRoot() / std::string(LocalizationPath) /
      (std::string(LanguageCodeName(*language)) + std::string(TABLE_EXTENSION));
  std::error_code ec;
  // With the error code, a failing check counts as no file instead of throwing.
  if (!std::filesystem::is_regular_file(file, ec)) {
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file that exists but cannot be opened leaves the stream failed without reaching its end, and
  // so gives no table.
  if (!in.good() && !in.eof()) {
    engine::Log::Error("Unable to read the localization table " + file.string());
    return std::nullopt;
  }
  return ParseLocalizeFile(CSVReader::SplitCsvGrid(text));
}

std::optional<LocalizationTable> LocalizationService::LoadLocalizeFileHelper() {
  return ReadTable(CurrentCode());
}

std::optional<LocalizationTable> LocalizationService::GetLocalizationKeyValue() {
  return ReadTable(CurrentCode());
}

std::optional<std::vector<std::string>> LocalizationService::GetLocalizationKeys() {
  std::optional<LocalizationTable> table = ReadTable(CurrentCode());
  if (!table) {
    return std::nullopt;
  }
  return std::move(table->keys);
}

// The grid is indexed by column first, so grid[0] holds all the keys. Its length sets the row
// count for every column, so no column may be shorter than the first.
LocalizationTable LocalizationService::ParseLocalizeFile(const CsvGrid& grid) {
  LocalizationTable table;
  if (grid.empty()) {
    return table;
  }
  const std::size_t rows = grid[0].size();
  for (std::size_t row = 1; row < rows; ++row) {
    const std::optional<std::string>& key = grid[0][row];
    if (!key || key->empty()) {
      continue;
    }
    for (std::size_t column = 1; column < grid.size(); ++column) {
      const std::optional<std::string>& text = grid[column][row];
      if (!text || text->empty()) {
        continue;
      }
      // A second text in the same row meets its own key again: the row "ok,Yes,Fine" keeps "Yes"
      // and logs the key as a duplicate.
      if (!table.Add(*key, *text)) {
        engine::Log::Error("Key " + *key + " already exist");
      }
    }
  }
  return table;
}

engine::KeyValueStore* LocalizationService::Store() const {
  return engine().Find<engine::KeyValueStore>();
}

// A stored value is returned unchecked, whatever it holds; otherwise the result is a device
// language name, which ParseLanguageCode does not accept.
std::string LocalizationService::GetLocalization() const {
  if (const engine::KeyValueStore* store = Store()) {
    if (std::optional<std::string> stored = store->GetString(LOCALIZATION_KEY)) {
      return *stored;
    }
  }
  const engine::Device* device = engine().Find<engine::Device>();
  return SystemLanguage::Name(device != nullptr ? device->language()
                                                : engine::DeviceLanguage{"en", ""});
}

void LocalizationService::SaveLocalization(std::string_view code) {
  engine::KeyValueStore* store = Store();
  if (store == nullptr) {
    // Warns once per service, since every switch of language comes through here.
    if (!warnedNoStore_) {
      engine::Log::Warning("LocalizationService: no key-value store, the language is not kept");
      warnedNoStore_ = true;
    }
    return;
  }
  store->SetString(LOCALIZATION_KEY, code);
}

}  // namespace game
