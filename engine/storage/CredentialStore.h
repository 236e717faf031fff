#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Protected storage for credentials (the access token), apart from the preferences. Values
// never appear in a log line. Main thread only; every call returns within a few seconds.
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;

  // The secret stored under `key` (possibly empty), or nothing when none is stored.
  virtual std::optional<std::string> Load(std::string_view key) = 0;
  // Stores and commits at once. False, with a log line, when it could not be kept.
  virtual bool Save(std::string_view key, std::string_view secret) = 0;
  // Removes the secret; true also when there was none.
  virtual bool Delete(std::string_view key) = 0;
  // Where secrets go, for the log: "system credential store" or "private file".
  virtual const char* kind() const = 0;

  // The system credential store (Secret Service) when one answers on the session bus within a
  // short time, otherwise a file only the user can read in `dataDir`. Entries are kept apart
  // per data directory. Never hangs on a machine without a desktop session.
  static std::unique_ptr<CredentialStore> Open(const std::filesystem::path& dataDir);
};

}  // namespace engine
