#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace game {

class AudioSO;
class AudioSOGameEvent;
class Menu;

// Keeps every menu of the scene by id and the stack of open menus (the last one is on top).
// Opens and closes menus on request, draws an opened menu above the others, plays the menus'
// open and close sounds and lets the back key (Escape or left arrow) close the top menu, but
// never the last open one. Init must run once before any menu is opened.
//
// The operations answer channels; OpenMenu is overloaded, so wiring names the form it means:
//   static_cast<void (MenuManager::*)(std::string_view)>(&MenuManager::OpenMenu)
class MenuManager : public engine::Component {
 public:
  // Every menu of the scene, in scene order. Set with the scene.
  std::vector<Menu*> menus;
  // Where the open and close sounds are raised.
  AudioSOGameEvent* playSfxEvent = nullptr;

  // Builds the registry and the empty stack, hides every menu and calls its Init.
  void Init();
  // Opens the menu registered under id (moving it to the top if it is open already) and hands
  // the payload to the menu's OpenMenu of the same shape.
  void OpenMenu(std::string_view id);
  void OpenMenu(std::string_view id, std::string_view data);
  void OpenMenu(std::string_view id, std::string_view data, bool data2);
  // Asks an open menu to close and plays its close sound, whether or not the menu agreed.
  // Ids that are not open are ignored.
  void CloseMenu(std::string_view id);
  // The menu-closed channel's answer: takes the id off the stack.
  void OnCloseMenu(std::string_view id);
  // Tells every menu that the language changed.
  void UpdateLocalization();

  // The open menus, bottom to top.
  const std::vector<std::string>& AllOpenedMenus() const { return allOpenedMenus; }
  // The menu registered under id, or null.
  Menu* FindMenu(std::string_view id) const;

  // The back-key test.
  void Update() override;

 private:
  // The common first half of every open; null when nothing is to be opened.
  Menu* prepareOpenMenu(std::string_view id);
  void CloseHighestMenu();
  void PlaySound(const AudioSO* sound);
  bool IsOpen(std::string_view id) const;
  void RemoveFromStack(std::string_view id);

  std::vector<std::string> allOpenedMenus;
  std::map<std::string, Menu*, std::less<>> menuDict;
};

}  // namespace game
