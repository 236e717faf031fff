#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileCredentialStore.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/data/PlayerPrefSO.h"
#include "game/ui/localization/LocalizationService.h"
#include "tests/game/ui/localization/LocalizationTestWorld.h"

namespace testing_support {

// The localization world with small EN / ZH_CN / ZH_TW tables, the preference asset on the same
// store, and channels whose raises are written to a journal.
class LocaleUiWorld : public LocalizationTestWorld {
 protected:
  LocaleUiWorld() : credentials(data.path()) {
    WriteTable("EN", "Key,Text\nSettings,Settings\nTwo Lines,first\\nsecond\nHello,Hello\n");
    WriteTable("ZH_CN", "Key,Text\nSettings,设置\nTwo Lines,第一\\n第二\nHello,你好\n");
    WriteTable("ZH_TW", "Key,Text\nSettings,設定\nTwo Lines,第一\\n第二\nHello,哈囉\n");
    prefs = &engine.assets().Create<game::PlayerPrefSO>("PlayerPrefSO");
    prefs->Attach(*store, credentials);
    prefs->SetStartLanguage(&game::LocalizationService::ShowStartLanguage);
  }

  // A channel whose raises append name to the journal.
  game::GameEvent& Channel(const std::string& name) {
    game::GameEvent& channel = engine.assets().Create<game::GameEvent>(name);
    engine::Scene::Batch batch(engine.scene());
    game::GameEventListener& listener =
        engine.scene().CreateObject(name + " listener").AddComponent<game::GameEventListener>();
    listener.SetGameEvent(&channel);
    listener.GetResponse().Add([this, name] { journal.push_back(name); });
    return channel;
  }

  void Frame() { engine.Tick(1.0f / 60.0f); }

  engine::FileCredentialStore credentials;
  game::PlayerPrefSO* prefs = nullptr;
  std::vector<std::string> journal;
};

}  // namespace testing_support
