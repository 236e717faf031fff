#include "game/ui/MenuManager.h"

#include <algorithm>
#include <string>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/AudioSOGameEvent.h"
#include "game/ui/Menu.h"

namespace game {

void MenuManager::Init() {
  allOpenedMenus.clear();
  menuDict.clear();
  for (Menu* menu : menus) {
    if (menu == nullptr) {
      engine::Log::Warning("Menu manager: empty entry in the menu list ignored");
      continue;
    }
    if (menu->HasID()) {
      const std::string& id = menu->ID();
      if (menuDict.contains(id)) {
        engine::Log::Error("Unable to add menu to manager, id exists: " + id);
      } else {
        menuDict.emplace(id, menu);
      }
    }
    // Hidden and initialised in every case; a menu without an id reports it in its Init.
    menu->gameObject().SetActive(false);
    menu->Init();
  }
}

Menu* MenuManager::FindMenu(std::string_view id) const {
  const auto it = menuDict.find(id);
  return it != menuDict.end() ? it->second : nullptr;
}

bool MenuManager::IsOpen(std::string_view id) const {
  return std::find(allOpenedMenus.begin(), allOpenedMenus.end(), id) != allOpenedMenus.end();
}

void MenuManager::RemoveFromStack(std::string_view id) {
  const auto it = std::find(allOpenedMenus.begin(), allOpenedMenus.end(), id);
  if (it != allOpenedMenus.end()) {
    allOpenedMenus.erase(it);
  }
}

void MenuManager::PlaySound(const AudioSO* sound) {
  if (sound != nullptr && playSfxEvent != nullptr) {
    playSfxEvent->Raise(sound);
  }
}

Menu* MenuManager::prepareOpenMenu(std::string_view id) {
  Menu* menu = FindMenu(id);
  if (menu == nullptr) {
    engine::Log::Error("Unable to open non-existing menu: " + std::string(id));
    return nullptr;
  }
  RemoveFromStack(id);
  allOpenedMenus.emplace_back(id);
  // Drawn above the other menus.
  menu->transform().SetAsLastSibling();
  PlaySound(menu->openMenuAudioSO);
  return menu;
}

void MenuManager::OpenMenu(std::string_view id) {
  if (Menu* menu = prepareOpenMenu(id)) {
    menu->OpenMenu();
  }
}

void MenuManager::OpenMenu(std::string_view id, std::string_view data) {
  if (Menu* menu = prepareOpenMenu(id)) {
    menu->OpenMenu(data);
  }
}

void MenuManager::OpenMenu(std::string_view id, std::string_view data, bool data2) {
  if (Menu* menu = prepareOpenMenu(id)) {
    menu->OpenMenu(data, data2);
  }
}

void MenuManager::CloseMenu(std::string_view id) {
  if (!IsOpen(id)) {
    return;
  }
  Menu* menu = FindMenu(id);
  if (menu == nullptr) {
    return;
  }
  // The base close raises the menu-closed channel, whose answer takes the id off the stack
  // before this call returns; a menu that refuses stays on it.
  menu->CloseMenu();
  // Played even when the menu refused: the player pressed something and hears it.
  PlaySound(menu->closeMenuAudioSO);
}

void MenuManager::OnCloseMenu(std::string_view id) {
  if (FindMenu(id) == nullptr) {
    engine::Log::Error("Unable to close non-existing menu: " + std::string(id));
    return;
  }
  RemoveFromStack(id);
}

void MenuManager::UpdateLocalization() {
  for (Menu* menu : menus) {
    if (menu != nullptr) {
      menu->UpdateLocalization();
    }
  }
}

void MenuManager::Update() {
  const engine::Input* input = engine().Find<engine::Input>();
  if (input == nullptr) {
    return;
  }
  if (input->GetKeyDown(engine::KeyCode::Escape) || input->GetKeyDown(engine::KeyCode::LeftArrow)) {
    CloseHighestMenu();
  }
}

void MenuManager::CloseHighestMenu() {
  if (allOpenedMenus.empty()) {
    engine::Log::Info("NO MORE OPENED MENUS. Might want to trigger ask for exit app here");
    return;
  }
  if (allOpenedMenus.size() == 1) {
    engine::Log::Info("Cannot close last menu");
    return;
  }
  // Looked up before the close: the menu-closed answer removes the id from the stack.
  Menu* top = FindMenu(allOpenedMenus.back());
  if (top != nullptr && top->CanCloseWithAndroidBackButton()) {
    top->CloseMenu();
  }
}

}  // namespace game
