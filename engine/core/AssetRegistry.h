#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/DataAsset.h"

namespace engine {

// Owns the data assets of the process. Assets keep their address and instance id until the
// registry goes away.
class AssetRegistry {
 public:
  AssetRegistry() = default;
  AssetRegistry(const AssetRegistry&) = delete;
  AssetRegistry& operator=(const AssetRegistry&) = delete;

  template <class T, class... Args>
  T& Create(std::string name, Args&&... args) {
    static_assert(std::is_base_of_v<DataAsset, T>);
    auto asset = std::make_unique<T>(std::forward<Args>(args)...);
    asset->SetName(std::move(name));
    T& ref = *asset;
    assets_.push_back(std::move(asset));
    return ref;
  }

  // The first asset of type T with that name, or null.
  template <class T>
  T* Find(std::string_view name) const {
    for (const auto& asset : assets_) {
      if (asset->name() == name) {
        if (auto* typed = dynamic_cast<T*>(asset.get())) {
          return typed;
        }
      }
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> FindAll() const {
    std::vector<T*> found;
    for (const auto& asset : assets_) {
      if (auto* typed = dynamic_cast<T*>(asset.get())) {
        found.push_back(typed);
      }
    }
    return found;
  }

  std::size_t size() const { return assets_.size(); }

 private:
  std::vector<std::unique_ptr<DataAsset>> assets_;
};

}  // namespace engine
