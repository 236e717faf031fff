#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "protocol/JsonReader.h"

namespace protocol {

// JSON text in and out for the plain records (UserModel, the server's bodies, country codes).
// A record type R has `static constexpr std::string_view RECORD_NAME`, `void Read(const
// JsonReader&)` and `nlohmann::ordered_json ToJson() const` writing every field in order.
class JsonRecord {
 public:
  // The JSON value of text. Empty or blank text gives none without a log line (no record
  // stored); text that is not JSON is logged with the byte where reading stopped.
  static std::optional<nlohmann::json> Parse(std::string_view text, std::string_view what);

  // The record in text, or none when text is empty, not JSON or not a JSON object. Never throws.
  template <class R>
  static std::optional<R> Read(std::string_view text) {
    const std::optional<nlohmann::json> value = Parse(text, R::RECORD_NAME);
    if (!value) {
      return std::nullopt;
    }
    if (!IsObject(*value, R::RECORD_NAME)) {
      return std::nullopt;
    }
    R record;
    JsonReader reader(*value, std::string(R::RECORD_NAME));
    record.Read(reader);
    return record;
  }

  // Compact JSON; invalid UTF-8 in a text field is replaced rather than thrown.
  template <class R>
  static std::string Write(const R& record) {
    return Dump(record.ToJson());
  }
  static std::string Dump(const nlohmann::ordered_json& value);

 private:
  static bool IsObject(const nlohmann::json& value, std::string_view what);
};

}  // namespace protocol
