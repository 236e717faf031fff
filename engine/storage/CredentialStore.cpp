#include "engine/storage/CredentialStore.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/storage/FileCredentialStore.h"
#include "engine/storage/SecretServiceCredentialStore.h"

namespace engine {
namespace {

// A headless machine usually has no session bus at all; one that is there answers in
// milliseconds. This only bounds a bus that is there but stuck.
constexpr std::chrono::milliseconds kProbeTimeout{500};

}  // namespace

std::unique_ptr<CredentialStore> CredentialStore::Open(const std::filesystem::path& dataDir) {
  std::unique_ptr<CredentialStore> store;
  if (SecretServiceCredentialStore::IsReachable(kProbeTimeout)) {
    store = std::make_unique<SecretServiceCredentialStore>(dataDir);
  } else {
    store = std::make_unique<FileCredentialStore>(dataDir);
  }
  Log::Info(std::string("Credentials are kept in the ") + store->kind());
  return store;
}

}  // namespace engine
