#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"
#include "protocol/JsonReader.h"
#include "protocol/JsonRecord.h"
#include "protocol/Model.h"

namespace game {

// A data asset holding authored records in order and, once initialised, the same records by id.
template <class T>
class IModelCollection : public engine::DataAsset {
  static_assert(std::is_base_of_v<protocol::Model, T>);

 public:
  // InitCollection with the authored array.
  virtual void Init() { InitCollection(array_); }

  // Keeps arr and maps its records by id, in order. Two records with one id are a broken asset:
  // logged, and the records from the second one on are not mapped (isInit is true all the same).
  virtual bool InitCollection(std::vector<T> arr) {
    isInit_ = true;
    array_ = std::move(arr);
    collection_.emplace();
    for (const T& record : array_) {
      if (!collection_->emplace(record.id, record).second) {
        engine::Log::Error(name() + ": two records with id " + std::to_string(record.id));
        return false;
      }
    }
    return true;
  }

  // The record with that id, or null (also before the first InitCollection). The pointer stays
  // valid until the next InitCollection.
  const T* Get(int id) const {
    if (!collection_) {
      return nullptr;
    }
    const auto it = collection_->find(static_cast<std::int64_t>(id));
    return it != collection_->end() ? &it->second : nullptr;
  }

  const std::vector<T>& Array() const { return array_; }
  bool isInit() const { return isInit_; }
  void ResetState() { isInit_ = false; }

  // The authored records, as the asset's file gives them.
  void SetArray(std::vector<T> arr) { array_ = std::move(arr); }

  // Loads the authored records from a JSON array of objects. Authored data must be exact: any
  // value that does not read is logged and fails the load, which then keeps the old array.
  bool LoadArray(std::string_view jsonText) {
    const std::optional<nlohmann::json> value = protocol::JsonRecord::Parse(jsonText, name());
    if (!value || !value->is_array()) {
      engine::Log::Error(name() + ": expected a JSON array of records");
      return false;
    }
    const nlohmann::json wrapper = {{"array", *value}};
    protocol::JsonReader reader(wrapper, name());
    std::vector<T> records;
    reader.ReadRecords("array", records);
    if (reader.problems() > 0) {
      engine::Log::Error(name() + ": " + std::to_string(reader.problems()) +
                         " broken values, not loaded");
      return false;
    }
    array_ = std::move(records);
    return true;
  }

 private:
  std::optional<std::unordered_map<std::int64_t, T>> collection_;
  std::vector<T> array_;
  bool isInit_ = false;
};

}  // namespace game
