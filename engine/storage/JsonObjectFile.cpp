#include "engine/storage/JsonObjectFile.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

JsonObjectFile::JsonObjectFile(std::filesystem::path path, unsigned mode, Wording wording)
    : path_(std::move(path)), mode_(mode), wording_(std::move(wording)) {}

std::optional<nlohmann::json> JsonObjectFile::Read() {
  const AtomicFile::ReadResult read = AtomicFile::Read(path_);
  if (read.status == AtomicFile::ReadResult::Status::Missing) {
    return std::nullopt;
  }
  if (read.status == AtomicFile::ReadResult::Status::Unreadable) {
    readOnly_ = true;
    Log::Warning(wording_.file + " " + path_.string() + " cannot be read (" + read.error +
                 "); left as it is, " + wording_.whenLost + " and saving nothing over it");
    return std::nullopt;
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
        return parsed;
      }
      problem = "it does not hold a JSON object";
    } catch (const nlohmann::json::parse_error& e) {
      // Only the position: the parser's own message quotes the file's contents.
      problem = "invalid JSON at byte " + std::to_string(e.byte);
    }
  }
  const std::optional<std::filesystem::path> aside = AtomicFile::MoveAside(path_);
  if (aside) {
    Log::Warning(wording_.file + " " + path_.string() + " is unreadable (" + problem +
                 "); kept as " + aside->string() + ", " + wording_.whenLost);
  } else {
    Log::Error(wording_.file + " " + path_.string() + " is unreadable (" + problem +
               ") and could not be moved aside; " + wording_.whenLost);
  }
  return std::nullopt;
}

bool JsonObjectFile::Write(const nlohmann::json& object) const {
  if (readOnly_) {
    return false;
  }
  const std::optional<std::string> failure = AtomicFile::Write(path_, object.dump(), mode_);
  if (failure) {
    Log::Error("Unable to save " + wording_.contents + " to " + path_.string() + ": " + *failure);
    return false;
  }
  return true;
}

}  // namespace engine
