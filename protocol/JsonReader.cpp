#include "protocol/JsonReader.h"

#include <cmath>
#include <limits>

#include "protocol/ProtocolLog.h"

namespace protocol {
namespace {

// A JSON number as a whole number within [lo, hi]; floats count when they are whole.
template <class Int>
bool ToWhole(const nlohmann::json& value, Int& out) {
  constexpr auto lo = std::numeric_limits<Int>::min();
  constexpr auto hi = std::numeric_limits<Int>::max();
  switch (value.type()) {
    case nlohmann::json::value_t::number_integer: {
      const std::int64_t v = value.get<std::int64_t>();
      if (v < lo || v > hi) {
        return false;
      }
      out = static_cast<Int>(v);
      return true;
    }
    case nlohmann::json::value_t::number_unsigned: {
      const std::uint64_t v = value.get<std::uint64_t>();
      if (v > static_cast<std::uint64_t>(hi)) {
        return false;
      }
      out = static_cast<Int>(v);
      return true;
    }
    case nlohmann::json::value_t::number_float: {
      const double v = value.get<double>();
      // lo is a power of two, exact in a double; -lo is the first whole value above hi.
      if (!std::isfinite(v) || std::trunc(v) != v || v < static_cast<double>(lo) ||
          v >= -static_cast<double>(lo)) {
        return false;
      }
      out = static_cast<Int>(v);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

JsonReader::JsonReader(const nlohmann::json& object, std::string recordName)
    : object_(object), recordName_(std::move(recordName)), problems_(&ownProblems_) {}

JsonReader::JsonReader(const nlohmann::json& object, std::string recordName, int* problems)
    : object_(object), recordName_(std::move(recordName)), problems_(problems) {}

const nlohmann::json* JsonReader::Find(std::string_view key) const {
  if (!object_.is_object()) {
    return nullptr;
  }
  const auto it = object_.find(key);
  if (it == object_.end() || it->is_null()) {
    return nullptr;
  }
  return &*it;
}

void JsonReader::Problem(std::string_view key, std::string_view expected,
                         const nlohmann::json& got) const {
  ++*problems_;
  // An integer field given a number: it has a fraction or is out of range.
  const bool badNumber = got.is_number() && expected.find("integer") != std::string_view::npos;
  ProtocolLog::Warning(recordName_ + ": ignoring \"" + std::string(key) + "\", expected " +
                       std::string(expected) + ", found " +
                       (badNumber ? "a number that is not one" : std::string(got.type_name())));
}

void JsonReader::Read(std::string_view key, std::int64_t& field) const {
  if (const nlohmann::json* value = Find(key)) {
    if (!ToWhole(*value, field)) {
      Problem(key, "a 64-bit integer", *value);
    }
  }
}

void JsonReader::Read(std::string_view key, int& field) const {
  if (const nlohmann::json* value = Find(key)) {
    if (!ToWhole(*value, field)) {
      Problem(key, "a 32-bit integer", *value);
    }
  }
}

void JsonReader::Read(std::string_view key, std::string& field) const {
  if (const nlohmann::json* value = Find(key)) {
    if (value->is_string()) {
      field = value->get<std::string>();
    } else {
      Problem(key, "a string", *value);
    }
  }
}

void JsonReader::Read(std::string_view key, std::vector<int>& field) const {
  const nlohmann::json* value = Find(key);
  if (value == nullptr) {
    return;
  }
  if (!value->is_array()) {
    Problem(key, "an array of 32-bit integers", *value);
    return;
  }
  std::vector<int> numbers;
  numbers.reserve(value->size());
  for (std::size_t i = 0; i < value->size(); ++i) {
    int number = 0;
    if (ToWhole((*value)[i], number)) {
      numbers.push_back(number);
    } else {
      Problem(std::string(key) + "[" + std::to_string(i) + "]", "a 32-bit integer", (*value)[i]);
    }
  }
  field = std::move(numbers);
}

}  // namespace protocol
