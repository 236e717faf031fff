#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/storage/CredentialStore.h"
#include "engine/storage/JsonObjectFile.h"

namespace engine {

// Credentials in their own JSON file, "credentials.json" in the data directory, readable and
// writable only by the user (mode 0600). Written atomically like the preferences. A file that
// cannot be read is moved aside as "<name>.corrupt" (still 0600) and the store starts empty.
class FileCredentialStore : public CredentialStore {
 public:
  static constexpr const char* FILE_NAME = "credentials.json";
  static constexpr unsigned FILE_MODE = 0600;

  explicit FileCredentialStore(std::filesystem::path dataDir);

  std::optional<std::string> Load(std::string_view key) override;
  bool Save(std::string_view key, std::string_view secret) override;
  bool Delete(std::string_view key) override;
  const char* kind() const override { return "private file"; }

  const std::filesystem::path& path() const { return file_.path(); }

 private:
  void ReadFile();

  JsonObjectFile file_;
  nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace engine
