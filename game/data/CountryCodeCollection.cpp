/*
 * Reads a bare JSON array by wrapping it in an object, so the shared record parser and reader can
 * take it. ToJson writes that wrapped form, which FromArrayText does not accept back.
 */
#include "game/data/CountryCodeCollection.h"

#include <string>

#include "engine/core/Log.h"
#include "protocol/JsonRecord.h"

namespace game {

std::optional<CountryCodeCollection> CountryCodeCollection::FromArrayText(std::string_view text) {
  // A byte-order mark in front of the array would end up inside the wrapper.
  constexpr std::string_view BOM = "\xEF\xBB\xBF";
  if (text.starts_with(BOM)) {
    text.remove_prefix(BOM.size());
  }
  // Blank text would wrap to {"array":}, which is not valid JSON.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    return std::nullopt;
  }
  std::string wrapped;
  // 10 = nine characters of {"array": plus the closing brace.
  wrapped.reserve(text.size() + 10);
  wrapped += R"({"array":)";
  wrapped += text;
  wrapped += '}';
  const std::optional<nlohmann::json> value = protocol::JsonRecord::Parse(wrapped, RECORD_NAME);
  if (!value) {
    return std::nullopt;
  }
  // Other valid JSON still parses once wrapped: {"a":1} becomes {"array":{"a":1}} and is turned
  // away here.
  const auto countries = value->find("array");
  if (countries == value->end() || !countries->is_array()) {
    engine::Log::Warning(std::string(RECORD_NAME) + ": expected a JSON array of countries");
    return std::nullopt;
  }
  CountryCodeCollection collection;
  collection.Read(protocol::JsonReader(*value, std::string(RECORD_NAME)));
  return collection;
}

nlohmann::ordered_json CountryCodeCollection::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  // Set before the loop so that an empty list still writes "array": [].
  j["array"] = nlohmann::ordered_json::array();
  for (const CountryCodeModel& country : array) {
    j["array"].push_back(country.ToJson());
  }
  return j;
}

}  // namespace game
