#pragma once

#include <vector>

#include "game/ui/Menu.h"

namespace engine {
class Button;
class Template;
class Transform;
class UiText;
}  // namespace engine

namespace game {

class DynamicPoolSO;
class LevelItem;
class PlayerPrefSO;
struct MenuArt;

// The level list: pages of 100 stage buttons, the same buttons reused on every page, with
// next and previous page buttons. The page shown survives closing the menu.
class LevelMenu : public Menu {
 public:
  using Menu::OpenMenu;

  static constexpr int limit = 100;

  DynamicPoolSO* dynamicPoolSO = nullptr;
  PlayerPrefSO* playerPrefSO = nullptr;
  // The first stage button, inside the menu.
  LevelItem* levelItemPrefab = nullptr;
  // Builds the other buttons; the same recipe as the first.
  const engine::Template* levelItemTemplate = nullptr;
  engine::Transform* levelItemPrefabHolder = nullptr;
  engine::Button* nextPageButton = nullptr;
  engine::Button* previousPageButton = nullptr;

  void Init() override;
  void OpenMenu() override;
  void NextPage();
  void PreviousPage();
  void UpdateLocalization() override;

  const std::vector<LevelItem*>& LevelItems() const { return levelItems; }
  int CurrentPage() const { return currentPage; }
  int NumOfPages() const { return numOfPages; }

  // One stage button as the list lays it out, under parent; the scene's template for the
  // buttons builds it and sets its state, store and channel.
  static LevelItem& BuildLevelItem(const MenuArt& art, engine::Transform* parent);
  // Builds the menu under canvas, hidden, its stage buttons made by itemTemplate:
  // "LevelItem <n>" buttons in "LevelGrid", "NextPageButton", "PreviousPageButton",
  // "CloseButton".
  static LevelMenu& Build(engine::Transform& canvas, const MenuArt& art,
                          const engine::Template& itemTemplate);

 private:
  void InitPage();
  void SetButtonsDisplay();

  std::vector<LevelItem*> levelItems;
  int numOfPages = 0;
  int currentPage = 0;
  engine::UiText* titleText = nullptr;
};

}  // namespace game
