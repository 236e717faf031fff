#include "engine/storage/CredentialStore.h"

#include "engine/core/Log.h"
#include "engine/storage/FileCredentialStore.h"

namespace engine {

// A browser has no system credential store to ask; the data folder is the browser's storage
// for this site, which other sites cannot read.
std::unique_ptr<CredentialStore> CredentialStore::Open(const std::filesystem::path& dataDir) {
  auto store = std::make_unique<FileCredentialStore>(dataDir);
  Log::Info(std::string("Credentials are kept in the ") + store->kind());
  return store;
}

}  // namespace engine
