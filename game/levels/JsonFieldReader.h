#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/levels/DataLoadResult.h"

namespace game {

// Reads the fields of one object of an authored JSON file for the data loaders. Every mistake
// (missing key, wrong type, number out of range, unknown key) becomes one error that names the
// file and the field's path, and the read leaves its output as it was.
class JsonFieldReader {
 public:
  // path is the object's place in the file ("levels[3]"; empty for the document itself). A
  // value that is not an object is reported once and every read finds nothing.
  JsonFieldReader(const nlohmann::json& value, std::string path, const std::string& file,
                  DataLoadResult& result);

  bool isObject() const { return object_ != nullptr; }
  const std::string& path() const { return path_; }
  // "levels[3].number_of_buildings"
  std::string PathOf(std::string_view key) const;
  // "levels[3].countries[1]"
  std::string PathOf(std::string_view key, std::size_t index) const;

  void Error(std::string_view path, std::string_view message) const;
  void Warning(std::string_view path, std::string_view message) const;

  // Each read returns whether the key was present with a valid value. An absent optional key
  // is no error and leaves the output alone.
  bool Int(std::string_view key, int& out, bool required = false);
  bool Float(std::string_view key, float& out, bool required = false);
  bool String(std::string_view key, std::string& out, bool required = false);
  // The array under key, or null (absent, or reported as not an array).
  const nlohmann::json* Array(std::string_view key, bool required = false);
  // An array of texts; elements that are not texts are reported and left out.
  bool StringList(std::string_view key, std::vector<std::string>& out, bool required = false);

  // A text naming a member of an enumeration through parse; kind names the enumeration in the
  // error ("country").
  template <class E, class Parse>
  bool Enum(std::string_view key, E& out, Parse parse, std::string_view kind,
            bool required = false) {
    std::string text;
    if (!String(key, text, required)) {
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
                bool required = false) {
    std::vector<std::string> texts;
    if (!StringList(key, texts, required)) {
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

  // Reports every key of the object that no read asked for: a misspelt key would otherwise
  // leave its field at the default without a word.
  void RejectUnknownKeys() const;

  // A text as a JSON string literal, safe to put in a log line.
  static std::string Quote(std::string_view text);

  // What a loader does with the document of an authored file: reads it, reporting every
  // mistake into result under the file's name.
  using DocumentReader = std::function<void(const nlohmann::json& document, const std::string& file,
                                            DataLoadResult& result)>;
  // Parses text, the contents of the file named file, and hands the document to read. A text
  // that is not valid JSON is one error naming the file, and read is not called.
  static void Read(std::string_view text, std::string_view file, DataLoadResult& result,
                   const DocumentReader& read);
  // Reads the file at path first, naming errors after its file name.
  static void ReadFile(const std::filesystem::path& path, DataLoadResult& result,
                       const DocumentReader& read);
  // As Read and ReadFile, for a loader of its own: returns what the load found and logs it.
  static DataLoadResult Load(std::string_view text, std::string_view file,
                             const DocumentReader& read);
  static DataLoadResult LoadFile(const std::filesystem::path& path, const DocumentReader& read);

  // The whole file, or none with an error naming the file.
  static std::optional<std::string> ReadText(const std::filesystem::path& path,
                                             const std::string& file, DataLoadResult& result);
  // Writes every error and warning of a load to the log.
  static void LogAll(const DataLoadResult& result);

 private:
  const nlohmann::json* Find(std::string_view key, bool required);

  const nlohmann::json::object_t* object_ = nullptr;
  std::string path_;
  const std::string& file_;
  DataLoadResult& result_;
  std::vector<std::string> readKeys_;
};

}  // namespace game
