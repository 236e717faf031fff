#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/CountryCodeModel.h"
#include "protocol/JsonReader.h"

namespace game {

// The dial-code list of the phone login. The text asset is a bare JSON array of countries; it is
// read as the object {"array": ...} that this record describes.
struct CountryCodeCollection {
  static constexpr std::string_view RECORD_NAME = "CountryCodeCollection";

  std::vector<CountryCodeModel> array;

  // Reads the asset's text through the {"array": ...} wrapper. None (logged) when it is not a
  // JSON array; elements that are not objects are logged and skipped.
  static std::optional<CountryCodeCollection> FromArrayText(std::string_view text);

  void Read(const protocol::JsonReader& json) { json.ReadRecords("array", array); }
  nlohmann::ordered_json ToJson() const;

  bool operator==(const CountryCodeCollection&) const = default;
};

}  // namespace game
