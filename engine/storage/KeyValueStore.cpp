#include "engine/storage/KeyValueStore.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

// The preferences hold nothing secret, but they are the player's own: not for other users.
constexpr unsigned kFileMode = 0600;

// nlohmann::json refuses to write a text that is not UTF-8; find that out before storing it.
bool IsWritable(std::string_view text) {
  try {
    (void)nlohmann::json(std::string(text)).dump();
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path directory, std::string fileName)
    : path_(std::move(directory) / fileName) {
  Load();
}

void KeyValueStore::Load() {
  values_ = nlohmann::json::object();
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
        return;
      }
      problem = "it does not hold a JSON object";
    } catch (const nlohmann::json::parse_error& e) {
      // Only the position: the parser's own message quotes the file's contents.
      problem = "invalid JSON at byte " + std::to_string(e.byte);
    }
  }
  const std::optional<std::filesystem::path> aside = AtomicFile::MoveAside(path_);
  if (aside) {
    Log::Warning("Preferences file " + path_.string() + " is unreadable (" + problem +
                 "); kept as " + aside->string() + ", starting with empty preferences");
  } else {
    Log::Error("Preferences file " + path_.string() + " is unreadable (" + problem +
               ") and could not be moved aside; starting with empty preferences");
  }
}

bool KeyValueStore::Commit() {
  const std::optional<std::string> failure = AtomicFile::Write(path_, values_.dump(), kFileMode);
  if (failure) {
    Log::Error("Unable to save preferences to " + path_.string() + ": " + *failure);
    return false;
  }
  return true;
}

const nlohmann::json* KeyValueStore::Find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &*it;
}

bool KeyValueStore::HasKey(std::string_view key) const {
  return Find(key) != nullptr;
}

std::optional<std::string> KeyValueStore::GetString(std::string_view key) const {
  const nlohmann::json* value = Find(key);
  if (value == nullptr || !value->is_string()) {
    return std::nullopt;
  }
  return value->get<std::string>();
}

std::optional<int> KeyValueStore::GetInt(std::string_view key) const {
  const nlohmann::json* value = Find(key);
  if (value == nullptr) {
    return std::nullopt;
  }
  if (value->is_number_integer() && !value->is_number_unsigned()) {
    const auto n = value->get<std::int64_t>();
    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
      return static_cast<int>(n);
    }
  } else if (value->is_number_unsigned()) {
    const auto n = value->get<std::uint64_t>();
    if (n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
      return static_cast<int>(n);
    }
  }
  return std::nullopt;
}

std::optional<float> KeyValueStore::GetFloat(std::string_view key) const {
  const nlohmann::json* value = Find(key);
  if (value == nullptr || !value->is_number()) {
    return std::nullopt;
  }
  const double n = value->get<double>();
  if (!std::isfinite(n) || std::fabs(n) > std::numeric_limits<float>::max()) {
    return std::nullopt;
  }
  return static_cast<float>(n);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
  std::optional<std::string> value = GetString(key);
  return value ? std::move(*value) : std::string(fallback);
}

int KeyValueStore::GetInt(std::string_view key, int fallback) const {
  return GetInt(key).value_or(fallback);
}

float KeyValueStore::GetFloat(std::string_view key, float fallback) const {
  return GetFloat(key).value_or(fallback);
}

bool KeyValueStore::Put(std::string_view key, nlohmann::json value) {
  if (!IsWritable(key)) {
    Log::Warning("Preference key is not valid UTF-8; not stored");
    return false;
  }
  values_[std::string(key)] = std::move(value);
  return Commit();
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
  if (!IsWritable(value)) {
    Log::Warning("Preference " + std::string(IsWritable(key) ? key : "?") +
                 ": the text is not valid UTF-8; not stored");
    return false;
  }
  return Put(key, std::string(value));
}

bool KeyValueStore::SetInt(std::string_view key, int value) {
  return Put(key, value);
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    Log::Warning("Preference " + std::string(IsWritable(key) ? key : "?") +
                 ": the number is not finite; not stored");
    return false;
  }
  // The shortest text that reads back as this float: the file says 0.8, not 0.800000011920929.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  double shortest = value;
  std::from_chars(text, end, shortest);
  return Put(key, shortest);
}

bool KeyValueStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    return true;
  }
  values_.erase(it);
  return Commit();
}

bool KeyValueStore::DeleteAll() {
  values_ = nlohmann::json::object();
  return Commit();
}

}  // namespace engine
