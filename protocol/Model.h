#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "protocol/JsonReader.h"

namespace protocol {

// Base of the records that carry an id: the user record, linked logins, skins, country codes.
// Its fields come first in JSON.
struct Model {
  // The server's id for the user record (0 while never on the server); the collection key of
  // skins and country codes.
  std::int64_t id = 0;

  void Read(const JsonReader& json) { json.Read("id", id); }
  nlohmann::ordered_json ToJson() const { return {{"id", id}}; }

  bool operator==(const Model&) const = default;
};

}  // namespace protocol
