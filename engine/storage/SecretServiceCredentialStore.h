#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/storage/CredentialStore.h"

namespace engine {

// Credentials in the desktop's Secret Service (a keyring), found over the session D-Bus.
// Each entry is tagged with the data directory, so two data directories never share a token.
// Every call is bounded in time: a keyring that does not answer fails the call with a log line.
class SecretServiceCredentialStore : public CredentialStore {
 public:
  // True when the session bus answers within `timeout` and a Secret Service runs on it. Never
  // starts a bus or a keyring.
  static bool IsReachable(std::chrono::milliseconds timeout);

  explicit SecretServiceCredentialStore(const std::filesystem::path& dataDir);

  std::optional<std::string> Load(std::string_view key) override;
  bool Save(std::string_view key, std::string_view secret) override;
  bool Delete(std::string_view key) override;
  const char* kind() const override { return "system credential store"; }

 private:
  std::string dataDir_;
};

}  // namespace engine
