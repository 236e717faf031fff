#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "protocol/DataLoadResult.h"

namespace protocol {

// The game's one reader of JSON objects, never throwing. Each read finds a key, checks the
// value's type and range and on a mistake leaves the field as it was and reports one problem
// naming where the value is. It reads in one of two ways, chosen by the constructor:
// - a record (the user record, server replies): a missing key or a null keeps the field's
//   default, whole floats count as integers, extra keys are ignored; problems are warnings in the
//   log (key and expected type, never the value: replies carry tokens);
// - an authored data file: values must have their exact type, required keys must be there and
//   RejectUnknownKeys reports a misspelt one; problems are errors in a DataLoadResult that name
//   the file and the field's path ("levels.json: levels[3].number_of_buildings: missing").
// Its lines go to ProtocolLog, which the game routes to its log.
class JsonReader {
 public:
  // A record named recordName in the log ("UserModel").
  JsonReader(const nlohmann::json& object, std::string recordName);
  // One object of an authored file. path is the object's place in the file ("levels[3]"; empty
  // for the document itself). A value that is not an object is reported once and every read
  // finds nothing.
  JsonReader(const nlohmann::json& value, std::string path, const std::string& file,
             DataLoadResult& result);
  JsonReader(const JsonReader&) = delete;
  JsonReader& operator=(const JsonReader&) = delete;

  bool isObject() const { return object_ != nullptr; }
  const std::string& path() const { return path_; }
  // "levels[3].number_of_buildings"
  std::string PathOf(std::string_view key) const;
  // "levels[3].countries[1]"
  std::string PathOf(std::string_view key, std::size_t index) const;

  // A mistake the caller found in an authored value, at path (from PathOf).
  void Error(std::string_view path, std::string_view message) const;
  void Warning(std::string_view path, std::string_view message) const;

  // Each read returns whether the key held a valid value. An absent key that is not required is
  // no problem and leaves the field alone.
  bool Read(std::string_view key, std::int64_t& field, bool required = false) const;
  bool Read(std::string_view key, int& field, bool required = false) const;
  bool Read(std::string_view key, float& field, bool required = false) const;
  bool Read(std::string_view key, std::string& field, bool required = false) const;
  // Elements of the wrong type are reported and left out.
  bool Read(std::string_view key, std::vector<int>& field, bool required = false) const;
  bool Read(std::string_view key, std::vector<std::string>& field, bool required = false) const;
  // The array under key, or null (absent, or reported as not an array).
  const nlohmann::json* Array(std::string_view key, bool required = false) const;

  // A text naming a member of an enumeration through parse; kind names the enumeration in the
  // problem ("country").
  template <class E, class Parse>
  bool Enum(std::string_view key, E& out, Parse parse, std::string_view kind,
            bool required = false) const {
    std::string text;
    if (!Read(key, text, required)) {
      return false;
    }
    const std::optional<E> value = parse(text);
    if (!value) {
      Error(PathOf(key), "unknown " + std::string(kind) + " " + Quote(text));
      return false;
    }
    out = *value;
    return true;
  }

  // An array of such texts; unknown names are reported and left out.
  template <class E, class Parse>
  bool EnumList(std::string_view key, std::vector<E>& out, Parse parse, std::string_view kind,
                bool required = false) const {
    std::vector<std::string> texts;
    if (!Read(key, texts, required)) {
      return false;
    }
    bool valid = true;
    out.clear();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (const std::optional<E> value = parse(texts[i])) {
        out.push_back(*value);
      } else {
        Error(PathOf(key, i), "unknown " + std::string(kind) + " " + Quote(texts[i]));
        valid = false;
      }
    }
    return valid;
  }

  // An array of records, each read with T::Read from a reader of the same way; elements that
  // are not objects are reported and left out.
  template <class T>
  void ReadRecords(std::string_view key, std::vector<T>& field) const {
    const nlohmann::json* list =
        ArrayOf(key, false, {"an array of objects", "must be a list", {}, false});
    if (list == nullptr) {
      return;
    }
    std::vector<T> records;
    records.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
      const nlohmann::json& element = (*list)[i];
      if (!element.is_object()) {
        Mismatch(ElementKey(key, i), OBJECT, element);
        continue;
      }
      const JsonReader nested(*this, element, ElementKey(key, i));
      records.emplace_back().Read(nested);
    }
    field = std::move(records);
  }

  // Reports every key of the object that no read asked for: a misspelt key would otherwise
  // leave its field at the default without a word.
  void RejectUnknownKeys() const;

  // How many values did not read so far, nested records included. Authored data takes any
  // problem as a broken file.
  int problems() const { return *problems_; }

  // A text as a JSON string literal, safe to put in a log line.
  static std::string Quote(std::string_view text);

  // What a loader does with the document of an authored file: reads it, reporting every
  // mistake into result under the file's name.
  using DocumentReader = std::function<void(const nlohmann::json& document, const std::string& file,
                                            DataLoadResult& result)>;
  // Parses text, the contents of the file named file, and hands the document to read. A text
  // that is not valid JSON is one error naming the file, and read is not called.
  static void Parse(std::string_view text, std::string_view file, DataLoadResult& result,
                    const DocumentReader& read);
  // Reads the file at path first, naming errors after its file name.
  static void ParseFile(const std::filesystem::path& path, DataLoadResult& result,
                        const DocumentReader& read);
  // As Parse and ParseFile, for a loader of its own: returns what the load found and logs it.
  static DataLoadResult Load(std::string_view text, std::string_view file,
                             const DocumentReader& read);
  static DataLoadResult LoadFile(const std::filesystem::path& path, const DocumentReader& read);

  // The whole file, or none with an error naming the file.
  static std::optional<std::string> ReadText(const std::filesystem::path& path,
                                             const std::string& file, DataLoadResult& result);
  // Writes every error and warning of a load to the log.
  static void LogAll(const DataLoadResult& result);

 private:
  // How a value that does not read is described: in a record's warning, in an authored error,
  // and in an authored error when the value has the right type but not the range.
  struct Expected {
    std::string_view record;
    std::string_view authored;
    // For numbers: the authored error when the value has the right type but not the range.
    std::string_view authoredRange;
    bool integer;
  };
  static constexpr Expected OBJECT{"an object", "must be a JSON object", {}, false};

  // A record nested in parent at key ("UserModel.user_identities[2]").
  JsonReader(const JsonReader& parent, const nlohmann::json& object, std::string key);

  static std::string ElementKey(std::string_view key, std::size_t index);
  const nlohmann::json* Find(std::string_view key, bool required) const;
  const nlohmann::json* ArrayOf(std::string_view key, bool required,
                                const Expected& expected) const;
  template <class Int>
  bool ReadWhole(std::string_view key, Int& field, bool required, const Expected& expected) const;
  void Mismatch(std::string_view key, const Expected& expected, const nlohmann::json& got) const;

  bool authored_;
  const nlohmann::json::object_t* object_ = nullptr;
  // The authored object's place in its file, or the record's name.
  std::string path_;
  const std::string* file_ = nullptr;
  DataLoadResult* result_ = nullptr;
  mutable std::vector<std::string> readKeys_;
  int ownProblems_ = 0;
  int* problems_;
};

}  // namespace protocol
