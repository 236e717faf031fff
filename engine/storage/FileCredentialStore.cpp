/*
 * Serves credentials from a JSON object in memory, filled from disk once by the constructor.
 * Lookups touch only that object, while a save or removal changes it first and then rewrites the
 * whole file through JsonObjectFile. After a failed write the change therefore stays in memory,
 * and the next successful write carries it to disk.
 */
#include "engine/storage/FileCredentialStore.h"

#include <utility>

#include <sys/stat.h>

#include "engine/core/Log.h"

namespace engine {

FileCredentialStore::FileCredentialStore(std::filesystem::path dataDir)
    : file_(std::move(dataDir) / FILE_NAME, FILE_MODE,
            {"Credential file", "credentials", "no credentials loaded"}) {
  ReadFile();
}

void FileCredentialStore::ReadFile() {
  // Never quote the file's contents in a log line: they are the secrets.
  std::optional<nlohmann::json> read = file_.Read();
  // No file, or one just moved aside: values_ keeps its empty object.
  if (!read) {
    return;
  }
  values_ = std::move(*read);
  const std::filesystem::path& path = file_.path();
  struct stat info {};
  // 077 selects the group and other bits: 0644 leaves 044 and is tightened, 0600 leaves 0.
  if (::stat(path.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
    if (::chmod(path.c_str(), FILE_MODE) == 0) {
      Log::Warning("Credential file " + path.string() +
                   " was open to other users; it is private again");
    } else {
      Log::Warning("Credential file " + path.string() +
                   " is open to other users and could not be made private");
    }
  }
}

std::optional<std::string> FileCredentialStore::Load(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end() || !it->is_string()) {
    return std::nullopt;
  }
  return it->get<std::string>();
}

bool FileCredentialStore::Save(std::string_view key, std::string_view secret) {
  nlohmann::json value = std::string(secret);
  // dump() throws on text that is not UTF-8; trying it here keeps such text out of values_, where
  // it would break later writes.
  try {
    (void)value.dump();
    (void)nlohmann::json(std::string(key)).dump();
  } catch (const nlohmann::json::exception&) {
    Log::Warning("Credential not stored: it is not valid UTF-8 text");
    return false;
  }
  values_[std::string(key)] = std::move(value);
  return file_.Write(values_);
}

bool FileCredentialStore::Delete(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    return true;
  }
  values_.erase(it);
  return file_.Write(values_);
}

}  // namespace engine
