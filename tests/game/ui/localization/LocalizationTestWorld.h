#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/device/Device.h"
#include "engine/storage/KeyValueStore.h"
#include "game/ui/localization/LocalizationService.h"
#include "tests/engine/storage/TempDir.h"

namespace testing_support {

// An engine with a device and a preference store in a temporary folder, and the localization
// service reading its tables from another temporary folder. Puts the asset root back afterwards.
class LocalizationTestWorld : public ::testing::Test {
 protected:
  LocalizationTestWorld()
      : device(engine), store(std::make_unique<engine::KeyValueStore>(data.path())) {
    previousRoot_ = game::LocalizationService::AssetRoot();
    game::LocalizationService::SetAssetRoot(assets.path());
    std::filesystem::create_directories(assets / "Localization");
    engine.Provide<engine::KeyValueStore>(store.get());
    device.SetLanguageOverride({"en", "US"});
  }
  ~LocalizationTestWorld() override { game::LocalizationService::SetAssetRoot(previousRoot_); }

  void WriteTable(const std::string& code, const std::string& text) {
    WriteAll(assets / "Localization" / (code + ".csv"), text);
  }

  game::LocalizationService& Service() {
    game::LocalizationService* service = game::LocalizationService::Instance();
    EXPECT_NE(service, nullptr);
    return *service;
  }

  TempDir assets;
  TempDir data;
  engine::Engine engine;
  engine::Device device;
  std::unique_ptr<engine::KeyValueStore> store;

 private:
  std::filesystem::path previousRoot_;
};

}  // namespace testing_support
