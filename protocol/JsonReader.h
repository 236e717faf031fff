#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace protocol {

// Reads the fields of one record from a JSON object, never throwing. A missing key or a null
// keeps the field's default; a value of the wrong type or range is logged (key and expected
// type, never the value: replies carry tokens) and also keeps the default. Extra keys are ignored.
class JsonReader {
 public:
  JsonReader(const nlohmann::json& object, std::string recordName);
  JsonReader(const JsonReader&) = delete;
  JsonReader& operator=(const JsonReader&) = delete;

  void Read(std::string_view key, std::int64_t& field) const;
  void Read(std::string_view key, int& field) const;
  void Read(std::string_view key, std::string& field) const;
  // Elements that are not 32-bit integers are logged and skipped.
  void Read(std::string_view key, std::vector<int>& field) const;

  // An array of records, each read with T::Read; elements that are not objects are logged and
  // skipped.
  template <class T>
  void ReadRecords(std::string_view key, std::vector<T>& field) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) {
      return;
    }
    if (!value->is_array()) {
      Problem(key, "an array of objects", *value);
      return;
    }
    std::vector<T> records;
    records.reserve(value->size());
    for (std::size_t i = 0; i < value->size(); ++i) {
      const nlohmann::json& element = (*value)[i];
      const std::string elementKey = std::string(key) + "[" + std::to_string(i) + "]";
      if (!element.is_object()) {
        Problem(elementKey, "an object", element);
        continue;
      }
      JsonReader nested(element, recordName_ + "." + elementKey, problems_);
      records.emplace_back().Read(nested);
    }
    field = std::move(records);
  }

  // How many values were ignored so far, nested records included. Authored data takes any
  // problem as a broken file.
  int problems() const { return *problems_; }

 private:
  JsonReader(const nlohmann::json& object, std::string recordName, int* problems);
  const nlohmann::json* Find(std::string_view key) const;
  void Problem(std::string_view key, std::string_view expected, const nlohmann::json& got) const;

  const nlohmann::json& object_;
  std::string recordName_;
  int ownProblems_ = 0;
  int* problems_;
};

}  // namespace protocol
