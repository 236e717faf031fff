#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonObjectFile.h"

namespace engine {

// The device's persistent key-value store: string, int and float values under text keys, kept
// in one JSON file in the data directory. Every write commits the whole file at once and
// atomically, so a crash leaves either the previous commit or the new one. A file that cannot
// be read is moved aside as "<name>.corrupt" and the store starts empty; one that exists but
// may not be read is left alone and the store starts empty without ever writing over it. A value
// far larger than any the game stores (someone else's key) would make every commit rewrite and
// flush megabytes: it is kept once in "<name>.large" beside the file and left out of the
// commits. Main thread only.
class KeyValueStore {
 public:
  static constexpr const char* FILE_NAME = "preferences.json";
  // Serialised size above which a value is kept apart (the game's largest, the user record, is a
  // few hundred bytes).
  static constexpr std::size_t LARGE_VALUE_BYTES = 256 * 1024;

  // Loads `directory`/`fileName`; the folder must exist (see DataDirectory).
  explicit KeyValueStore(std::filesystem::path directory, std::string fileName = FILE_NAME);

  const std::filesystem::path& path() const { return file_.path(); }

  // A key holding an empty text exists; a deleted key does not.
  bool HasKey(std::string_view key) const;

  // The value when the key holds one of that type, nothing otherwise. GetFloat also reads
  // an int; GetInt never reads a float (no silent truncation).
  std::optional<std::string> GetString(std::string_view key) const;
  std::optional<int> GetInt(std::string_view key) const;
  std::optional<float> GetFloat(std::string_view key) const;
  std::string GetString(std::string_view key, std::string_view fallback) const;
  int GetInt(std::string_view key, int fallback) const;
  float GetFloat(std::string_view key, float fallback) const;

  // Each write commits to the disk before it returns. False, with a log line, when the value
  // was refused (a text that is not UTF-8, a float that is not finite) or the file could not be
  // written; an accepted value stays readable in memory even if the disk refused it, and the
  // next write saves it again.
  bool SetString(std::string_view key, std::string_view value);
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

 private:
  bool Put(std::string_view key, nlohmann::json value);
  void SetLargeValuesApart();
  const nlohmann::json* Find(std::string_view key) const;

  JsonObjectFile file_;
  nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace engine
