/*
 * Turns the theme document into theme assets in two passes. ThemeParser first walks the whole JSON
 * and gathers plain records, while errors and warnings collect in the shared DataLoadResult. Only
 * if that result is ok does the function built by ReadThemes create the assets and refill the
 * collection. Entries point to their themes by index into one flat list, which is what ties the
 * two passes together.
 */
#include "game/levels/ThemeLoader.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/core/StringVariable.h"
#include "game/levels/CountryThemeCollectionSO.h"
#include "game/levels/CountryThemeSO.h"
#include "protocol/JsonReader.h"

namespace game {
namespace {

// Holds a theme as plain values until the whole document has been checked, so a mistake in a later
// theme cannot leave earlier ones behind in the registry.
struct ParsedTheme {
  std::string name;
  // Empty when the key is absent; no StringVariable is then created for the theme.
  std::optional<std::string> backgroundId;
  std::vector<BuildingColumnClass> buildingColumns;
  std::vector<BackdropClass> backdrops;
};

// Keeps indices rather than pointers, because the vector of parsed themes grows while entries are
// read and may move its elements. With two themes in the first country and one in the second, the
// entries hold {0, 1} and {2}.
struct ParsedEntry {
  Country country = Country::Singapore;
  std::vector<std::size_t> themes;  // indices into the parsed themes
};

// Carries on after most errors instead of stopping, so that one run reports many problems. An
// instance serves one document: the lists and the duplicate checks build up over the whole of it.
class ThemeParser {
 public:
  ThemeParser(std::string file, const TemplateLookup& lookup, protocol::DataLoadResult& result)
      : file_(std::move(file)), lookup_(lookup), result_(result) {}

  void ParseDocument(const nlohmann::json& document) {
    protocol::JsonReader root(document, {}, file_, result_);
    if (!root.isObject()) {
      return;
    }
    if (const nlohmann::json* countries = root.Array("countries", true)) {
      if (countries->empty()) {
        root.Error(root.PathOf("countries"), "must list at least one country");
      }
      for (std::size_t i = 0; i < countries->size(); ++i) {
        ParseEntry((*countries)[i], root.PathOf("countries", i));
      }
    }
    // Comes last because it is given no list of names: the known keys are the ones asked for
    // above.
    root.RejectUnknownKeys();
  }

  // Themes of all countries in document order; ParsedEntry::themes indexes into this list.
  std::vector<ParsedTheme> themes;
  std::vector<ParsedEntry> entries;

 private:
  void ParseEntry(const nlohmann::json& value, std::string path) {
    protocol::JsonReader reader(value, std::move(path), file_, result_);
    if (!reader.isObject()) {
      return;
    }
    ParsedEntry entry;
    // The country is recorded only when it was read, so the default value of a failed entry cannot
    // count as a duplicate.
    if (reader.Enum("country", entry.country, ParseCountry, "country", true)) {
      // try_emplace keeps the path stored first, so a third listing of a country is also reported
      // against the first one and not the second.
      const auto [it, added] = firstEntryOf_.try_emplace(entry.country, reader.path());
      if (!added) {
        reader.Warning(reader.PathOf("country"), std::string(CountryName(entry.country)) +
                                                     " is already listed at " + it->second +
                                                     "; these themes are never drawn");
      }
    }
    if (const nlohmann::json* list = reader.Array("themes", true)) {
      if (list->empty()) {
        reader.Error(reader.PathOf("themes"), "must list at least one theme");
      }
      for (std::size_t i = 0; i < list->size(); ++i) {
        ParseTheme((*list)[i], reader.PathOf("themes", i));
        // ParseTheme appends exactly one theme, even when it returns early, so the last index is
        // the theme just parsed.
        entry.themes.push_back(themes.size() - 1);
      }
    }
    reader.RejectUnknownKeys();
    // A repeated country still becomes an entry of its own, as it earns a warning and not an
    // error.
    entries.push_back(std::move(entry));
  }

  void ParseTheme(const nlohmann::json& value, std::string path) {
    // Added before any check to keep the index taken in ParseEntry right. The reference holds for
    // the whole method because nothing below adds to themes.
    ParsedTheme& theme = themes.emplace_back();
    protocol::JsonReader reader(value, std::move(path), file_, result_);
    if (!reader.isObject()) {
      return;
    }
    if (reader.Read("name", theme.name, true)) {
      if (theme.name.empty()) {
        // Names must be unique across all countries, not just within one, since each names an
        // asset in the registry.
        reader.Error(reader.PathOf("name"), "must not be empty");
      } else if (!themeNames_.insert(theme.name).second) {
        reader.Error(reader.PathOf("name"),
                     "theme " + protocol::JsonReader::Quote(theme.name) + " is defined twice");
      }
    }
    std::string backgroundId;
    // Not a required key, so an absent background_id and an empty one differ: the first is
    // allowed, the second is an error.
    if (reader.Read("background_id", backgroundId)) {
      if (backgroundId.empty()) {
        reader.Error(reader.PathOf("background_id"),
                     "must not be empty (leave the key out to keep the picture)");
      }
      theme.backgroundId = std::move(backgroundId);
    }
    if (const nlohmann::json* columns = reader.Array("building_columns", true)) {
      if (columns->empty()) {
        reader.Error(reader.PathOf("building_columns"), "must list at least one column");
      }
      // Starts afresh for each theme, so two themes may use the same column type.
      std::set<BuildingColumnType> seen;
      for (std::size_t i = 0; i < columns->size(); ++i) {
        BuildingColumnClass column;
        // The type is put into the set only if it was read; a column with a bad type therefore
        // gets its own error but no misleading duplicate warning.
        if (ParseColumn((*columns)[i], reader.PathOf("building_columns", i), column) &&
            !seen.insert(column.buildingColumnType).second) {
          reader.Warning(reader.PathOf("building_columns", i),
                         "a second " +
                             std::string(BuildingColumnTypeName(column.buildingColumnType)) +
                             " column is never used");
        }
        // A duplicate is kept as well. Two tile_2_column entries give one warning and two
        // elements, in document order.
        theme.buildingColumns.push_back(std::move(column));
      }
    }
    // Backdrops are optional, unlike columns: a missing or empty list is accepted.
    if (const nlohmann::json* backdrops = reader.Array("backdrops")) {
      std::set<BackdropType> seen;
      for (std::size_t i = 0; i < backdrops->size(); ++i) {
        BackdropClass backdrop;
        if (ParseBackdrop((*backdrops)[i], reader.PathOf("backdrops", i), backdrop) &&
            !seen.insert(backdrop.backdropType).second) {
          reader.Warning(reader.PathOf("backdrops", i),
                         "a second " + std::string(BackdropTypeName(backdrop.backdropType)) +
                             " backdrop is never used");
        }
        theme.backdrops.push_back(std::move(backdrop));
      }
    }
    reader.RejectUnknownKeys();
  }

  // Whether the column's type was read.
  bool ParseColumn(const nlohmann::json& value, std::string path, BuildingColumnClass& column) {
    protocol::JsonReader reader(value, std::move(path), file_, result_);
    // The outcome is stored rather than acted on, so the templates and leftover keys are still
    // checked when the type is wrong.
    const bool typed = reader.Enum("type", column.buildingColumnType, ParseBuildingColumnType,
                                   "building column type", true);
    for (const engine::Template* tpl : Templates(reader, "buildings")) {
      column.buildingsPrefabs.emplace_back(tpl);
    }
    reader.RejectUnknownKeys();
    return typed;
  }

  // Whether the backdrop's type was read.
  bool ParseBackdrop(const nlohmann::json& value, std::string path, BackdropClass& backdrop) {
    protocol::JsonReader reader(value, std::move(path), file_, result_);
    const bool typed =
        reader.Enum("type", backdrop.backdropType, ParseBackdropType, "backdrop type", true);
    for (const engine::Template* tpl : Templates(reader, "bg_buildings")) {
      backdrop.bgbuildingsPrefabs.emplace_back(tpl);
    }
    // These four numbers are not required; a key left out keeps the default of BackdropClass.
    reader.Read("bg_building_distance", backdrop.bgBuildingDistance);
    reader.Read("building_spread_distance", backdrop.buildingSpreadDistance);
    reader.Read("random_min_height", backdrop.randomMinHeight);
    reader.Read("random_max_height", backdrop.randomMaxHeight);
    reader.RejectUnknownKeys();
    return typed;
  }

  // The templates a required, non-empty list of names resolves to.
  std::vector<const engine::Template*> Templates(protocol::JsonReader& reader,
                                                 std::string_view key) {
    // Holds just the names that resolved, so it can be shorter than the list in the document. That
    // never reaches an asset, because each miss records an error.
    std::vector<const engine::Template*> found;
    std::vector<std::string> names;
    if (!reader.Read(key, names, true)) {
      return found;
    }
    if (names.empty()) {
      reader.Error(reader.PathOf(key), "must list at least one template");
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      // Calling an empty std::function would throw; the test makes every name an unknown template
      // instead.
      const engine::Template* tpl = lookup_ ? lookup_(names[i]) : nullptr;
      if (tpl == nullptr) {
        reader.Error(reader.PathOf(key, i),
                     "unknown template " + protocol::JsonReader::Quote(names[i]));
      } else {
        found.push_back(tpl);
      }
    }
    return found;
  }

  std::string file_;
  // A reference, like result_, so both objects must outlive the parser.
  const TemplateLookup& lookup_;
  protocol::DataLoadResult& result_;
  std::set<std::string> themeNames_;
  std::map<Country, std::string> firstEntryOf_;
};

// Parses the themes, then creates them and replaces the collection's entries when nothing is
// wrong.
protocol::JsonReader::DocumentReader ReadThemes(const TemplateLookup& lookup,
                                                engine::AssetRegistry& assets,
                                                CountryThemeCollectionSO& collection) {
  // Captures its three arguments by reference, so it may only run while the caller's objects are
  // alive, as during the Load calls below.
  return [&lookup, &assets, &collection](const nlohmann::json& document, const std::string& file,
                                         protocol::DataLoadResult& result) {
    ThemeParser parser(file, lookup, result);
    parser.ParseDocument(document);
    // The dividing line between checking and changing: nothing before it touches the registry or
    // the collection. Warnings about duplicates are meant to pass.
    if (!result.ok()) {
      return;
    }
    // Has the same order and length as parser.themes, so the parsed indices fit it directly.
    std::vector<CountryThemeSO*> created;
    for (ParsedTheme& parsed : parser.themes) {
      auto& theme = assets.Create<CountryThemeSO>(parsed.name);
      if (parsed.backgroundId) {
        // The name is derived from the theme's: Japan_1 gives "Japan_1/background_id". Unique
        // theme names keep these apart too.
        auto& id = assets.Create<StringVariable>(parsed.name + "/background_id");
        id.SetValue(*parsed.backgroundId);
        theme.bgSpritesIndex = &id;
      }
      theme.buildingColumns = std::move(parsed.buildingColumns);
      theme.backdrops = std::move(parsed.backdrops);
      created.push_back(&theme);
    }
    // Replaces the old entries instead of adding to them, so loading again does not pile up
    // countries.
    collection.countrySOThemes.clear();
    for (const ParsedEntry& parsed : parser.entries) {
      CountrySOTheme& entry = collection.countrySOThemes.emplace_back();
      entry.country = parsed.country;
      for (std::size_t index : parsed.themes) {
        entry.countryThemes.push_back(created[index]);
      }
    }
  };
}

}  // namespace

protocol::DataLoadResult ThemeLoader::Load(std::string_view text, std::string_view file,
                                           const TemplateLookup& lookup,
                                           engine::AssetRegistry& assets,
                                           CountryThemeCollectionSO& collection) {
  return protocol::JsonReader::Load(text, file, ReadThemes(lookup, assets, collection));
}

protocol::DataLoadResult ThemeLoader::LoadFile(const std::filesystem::path& path,
                                               const TemplateLookup& lookup,
                                               engine::AssetRegistry& assets,
                                               CountryThemeCollectionSO& collection) {
  return protocol::JsonReader::LoadFile(path, ReadThemes(lookup, assets, collection));
}

}  // namespace game
