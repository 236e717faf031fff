#include "engine/storage/KeyValueStore.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/DecimalText.h"
#include "engine/core/Log.h"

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
    : file_(std::move(directory) / fileName, kFileMode,
            {"Preferences file", "preferences", "starting with empty preferences"}),
      values_(file_.Read().value_or(nlohmann::json::object())) {
  SetLargeValuesApart();
}

void KeyValueStore::SetLargeValuesApart() {
  std::vector<std::string> large;
  for (const auto& [key, value] : values_.items()) {
    if (value.is_string() ? value.get_ref<const std::string&>().size() > LARGE_VALUE_BYTES
                          : value.dump().size() > LARGE_VALUE_BYTES) {
      large.push_back(key);
    }
  }
  if (large.empty()) {
    return;
  }
  std::filesystem::path sidePath = file_.path();
  sidePath += ".large";
  JsonObjectFile side(sidePath, kFileMode,
                      {"Large preferences file", "large preferences", "starting it anew"});
  nlohmann::json kept = side.Read().value_or(nlohmann::json::object());
  for (const std::string& key : large) {
    kept[key] = values_[key];
  }
  if (!side.Write(kept)) {
    // Nothing is dropped that could not be kept elsewhere: commits stay slow but lose nothing.
    return;
  }
  for (const std::string& key : large) {
    values_.erase(key);
  }
  Log::Warning("Preferences: " + std::to_string(large.size()) +
               " very large value(s), far beyond any the game writes, kept in " +
               sidePath.string() + " and left out of later saves");
}

// The pointer leads into values_, so it must not be kept across a write or a delete.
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
  // is_number_integer() is also true for unsigned numbers. A 5 from SetInt is held as signed, but
  // the parser makes it unsigned after a reload, so both branches are needed. 3000000000 is above
  // the largest int and gives nothing.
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
  // Checked while still a double: 1e300 does not fit a float, and casting it would be undefined.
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
  // A key that is not UTF-8 would make dump() throw on this write and on later ones.
  if (!IsWritable(key)) {
    Log::Warning("Preference key is not valid UTF-8; not stored");
    return false;
  }
  values_[std::string(key)] = std::move(value);
  return file_.Write(values_);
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
  return Put(key, ShortestDecimal(value));
}

bool KeyValueStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  // An absent key counts as deleted, without a write.
  if (it == values_.end()) {
    return true;
  }
  values_.erase(it);
  return file_.Write(values_);
}

bool KeyValueStore::DeleteAll() {
  // The file is not removed but rewritten as an empty object.
  values_ = nlohmann::json::object();
  return file_.Write(values_);
}

}  // namespace engine
