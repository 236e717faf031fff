#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

// The texts of one language by key, and the keys in the order they were read.
struct LocalizationTable {
  std::unordered_map<std::string, std::string> texts;
  std::vector<std::string> keys;

  // Adds the pair unless the key is already there; false then.
  bool Add(const std::string& key, const std::string& text) {
    if (!texts.emplace(key, text).second) {
      return false;
    }
    keys.push_back(key);
    return true;
  }

  // The key's text, or null.
  const std::string* Find(std::string_view key) const {
    const auto it = texts.find(std::string(key));
    return it != texts.end() ? &it->second : nullptr;
  }
};

}  // namespace game
