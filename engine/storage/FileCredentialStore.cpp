#include "engine/storage/FileCredentialStore.h"

#include <utility>

#include <sys/stat.h>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

FileCredentialStore::FileCredentialStore(std::filesystem::path dataDir)
    : path_(std::move(dataDir) / FILE_NAME) {
  ReadFile();
}

void FileCredentialStore::ReadFile() {
  // Never quote the file's contents in a log line: they are the secrets.
  const AtomicFile::ReadResult read = AtomicFile::Read(path_);
  if (read.status == AtomicFile::ReadResult::Status::Missing) {
    return;
  }
  std::string problem;
  if (read.status == AtomicFile::ReadResult::Status::Failed) {
    problem = read.error;
  } else if (read.contents.empty()) {
    problem = "the file is empty";
  } else {
    try {
      nlohmann::json parsed = nlohmann::json::parse(read.contents);
      if (parsed.is_object()) {
        values_ = std::move(parsed);
      } else {
        problem = "it does not hold a JSON object";
      }
    } catch (const nlohmann::json::parse_error& e) {
      problem = "invalid JSON at byte " + std::to_string(e.byte);
    }
  }
  if (problem.empty()) {
    struct stat info {};
    if (::stat(path_.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
      if (::chmod(path_.c_str(), FILE_MODE) == 0) {
        Log::Warning("Credential file " + path_.string() +
                     " was open to other users; it is private again");
      } else {
        Log::Warning("Credential file " + path_.string() +
                     " is open to other users and could not be made private");
      }
    }
    return;
  }
  const std::optional<std::filesystem::path> aside = AtomicFile::MoveAside(path_);
  if (aside) {
    Log::Warning("Credential file " + path_.string() + " is unreadable (" + problem +
                 "); kept as " + aside->string() + ", no credentials loaded");
  } else {
    Log::Error("Credential file " + path_.string() + " is unreadable (" + problem +
               ") and could not be moved aside; no credentials loaded");
  }
}

bool FileCredentialStore::Commit() {
  const std::optional<std::string> failure = AtomicFile::Write(path_, values_.dump(), FILE_MODE);
  if (failure) {
    Log::Error("Unable to save credentials to " + path_.string() + ": " + *failure);
    return false;
  }
  return true;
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
  try {
    (void)value.dump();
    (void)nlohmann::json(std::string(key)).dump();
  } catch (const nlohmann::json::exception&) {
    Log::Warning("Credential not stored: it is not valid UTF-8 text");
    return false;
  }
  values_[std::string(key)] = std::move(value);
  return Commit();
}

bool FileCredentialStore::Delete(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    return true;
  }
  values_.erase(it);
  return Commit();
}

}  // namespace engine
