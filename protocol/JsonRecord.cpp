/*
 * Turns text into JSON values and back; a failed parse becomes a log line and an empty optional,
 * so callers test the result instead of catching.
 */
#include "protocol/JsonRecord.h"

#include "protocol/ProtocolLog.h"

namespace protocol {

std::optional<nlohmann::json> JsonRecord::Parse(std::string_view text, std::string_view what) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    // The position only: the text may hold a token.
    ProtocolLog::Warning(std::string(what) + ": not a JSON text (reading stopped at byte " +
                         std::to_string(e.byte) + ")");
  } catch (const std::exception& e) {
    ProtocolLog::Warning(std::string(what) + ": unable to read JSON text: " + e.what());
  }
  return std::nullopt;
}

bool JsonRecord::IsObject(const nlohmann::json& value, std::string_view what) {
  if (value.is_object()) {
    return true;
  }
  ProtocolLog::Warning(std::string(what) + ": expected a JSON object, found " + value.type_name());
  return false;
}

std::string JsonRecord::Dump(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace protocol
