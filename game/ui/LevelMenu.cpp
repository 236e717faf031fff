/*
 * Lists the stages in pages and lets the player jump to one. A single set of buttons serves every
 * page: InitPage takes missing ones from the pool the first time and afterwards only gives each
 * button a new stage index. Opening the menu and turning a page both end in InitPage followed by
 * SetButtonsDisplay, which keeps the arrows in step with currentPage. Init must run before the
 * first opening, because it puts the button made by Build at the head of the list.
 */
#include "game/ui/LevelMenu.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/DynamicPoolSO.h"
#include "game/data/PlayerPrefSO.h"
#include "game/ui/LevelItem.h"
#include "game/ui/StartMenu.h"
#include "game/ui/localization/StringExtension.h"

namespace game {

using engine::Color;

void LevelMenu::Init() {
  Menu::Init();
  levelItems.clear();
  if (levelItemPrefab != nullptr) {
    levelItems.push_back(levelItemPrefab);
  }
}

void LevelMenu::OpenMenu() {
  Menu::OpenMenu();
  const int unlocked = playerPrefSO != nullptr ? playerPrefSO->userModel().unlocked_stage : 0;
  // This is the index of the last page, not a count. With 250 unlocked it is 251 / 100 = 2, so
  // pages 0, 1 and 2 can be reached.
  numOfPages = (unlocked + 1) / limit;
  InitPage();
  SetButtonsDisplay();
}

void LevelMenu::InitPage() {
  for (int i = 0; i < limit; ++i) {
    LevelItem* item = nullptr;
    // Buttons are added strictly in order, so a list shorter than i + 1 means that this one has
    // still to be made. If making it fails, the loop stops, the page shows fewer buttons, and the
    // next call tries again from the same place.
    if (static_cast<std::size_t>(i) < levelItems.size()) {
      item = levelItems[static_cast<std::size_t>(i)];
    } else if (dynamicPoolSO != nullptr && levelItemTemplate != nullptr) {
      item = dynamicPoolSO->GetObjectFromPool(engine::TemplateOf<LevelItem>(levelItemTemplate),
                                              levelItemPrefabHolder, limit);
      if (item == nullptr) {
        break;
      }
      // Keeps the order of the children equal to the order of levelItems, which is the order in
      // which the grid fills its cells.
      item->transform().SetAsLastSibling();
      levelItems.push_back(item);
    } else {
      engine::Log::Warning("Level menu without its button template or pool");
      break;
    }
    // On page 2 the button at i = 5 gets stage index 205 and shows 206.
    item->Init(limit * currentPage + i);
  }
  UpdateLocalization();
}

void LevelMenu::SetButtonsDisplay() {
  if (nextPageButton != nullptr) {
    // Hiding the arrow on the last page is what bounds NextPage, which adds one without a test of
    // its own.
    nextPageButton->gameObject().SetActive(currentPage < numOfPages);
  }
  if (previousPageButton != nullptr) {
    previousPageButton->gameObject().SetActive(currentPage > 0);
  }
}

void LevelMenu::NextPage() {
  ++currentPage;
  InitPage();
  SetButtonsDisplay();
}

void LevelMenu::PreviousPage() {
  // The button is hidden on the first page; a stray call stays on it.
  if (currentPage > 0) {
    --currentPage;
  }
  InitPage();
  SetButtonsDisplay();
}

void LevelMenu::UpdateLocalization() {
  if (titleText != nullptr) {
    titleText->SetText(StringExtension::Translate("Levels"));
  }
}

LevelItem& LevelMenu::BuildLevelItem(const MenuArt& art, engine::Transform* parent) {
  engine::Button& button = engine::UiBuilder::CreateButton(
      "LevelItem", *parent, "", art.buttonPrimary, art.boldFont, LevelItem::NUMBER_FONT_SIZE);
  auto* face = button.gameObject().GetComponent<engine::UiImage>();
  face->SetType(engine::UiImage::Type::Sliced);
  face->SetBorder({28, 26, 28, 18});
  // A locked stage shows as a plain tile with a padlock.
  engine::Button::Sprites sprites;
  // Only the disabled sprite is replaced; it appears when LevelItem::Init turns interaction off
  // for a locked stage.
  sprites.disabled = art.panelInner;
  button.SetTransition(engine::Button::Transition::SpriteSwap);
  button.SetSprites(sprites);
  auto* caption =
      button.gameObject().transform().GetChild(0)->gameObject().GetComponent<engine::UiText>();
  caption->SetColor(Color::White());
  caption->SetOutline({2.0f, Color::FromHex(0x1d3557, 0.6f)});
  caption->rectTransform()->StretchToParent(0, 8, 0, 0);
  engine::UiImage& lock =
      art.Icon("Lock", button.gameObject().transform(), art.iconLock, {0.5f, 0.5f}, {0, 4}, 46);
  lock.SetColor(Color::FromHex(0x8a8f9c));
  LevelItem& item = button.gameObject().AddComponent<LevelItem>();
  item.levelText = caption;
  item.button = &button;
  item.lockIcon = &lock.gameObject();
  // The item lives on the same object as the button, so the captured reference lasts as long as
  // the handler can fire.
  button.onClick.Add([&item] { item.onClicked(); });
  return item;
}

LevelMenu& LevelMenu::Build(engine::Transform& canvas, const MenuArt& art,
                            const engine::Template& itemTemplate) {
  LevelMenu& menu = MenuArt::CreateMenu<LevelMenu>("LevelMenu", canvas);
  engine::Transform& root = menu.gameObject().transform();
  engine::UiImage& veil =
      engine::UiBuilder::CreateImage("Veil", root, nullptr, Color::FromHex(0x0b1020, 0.6f));
  veil.rectTransform()->StretchToParent();
  engine::UiImage& panel = art.Panel("Panel", root, art.panel, {0.5f, 0.5f}, {0, 0}, {1040, 1380});
  engine::Transform& p = panel.transform();
  menu.titleText =
      &art.Text("TitleText", p, "", 80, {0.5f, 1}, {0, -110}, {700, 110}, Color::FromHex(0x2a9d8f));

  engine::RectTransform& grid = engine::UiBuilder::CreateElement("LevelGrid", p);
  MenuArt::Place(grid, {0.5f, 0.5f}, {0, -10}, {950, 950});
  auto& layout = grid.gameObject().AddComponent<engine::GridLayout>();
  // Ten cells and nine gaps take 890 + 58.5 = 948.5 units, which just fits the 950 wide grid. Ten
  // rows of ten hold exactly one page, so a change to limit needs new sizes here.
  layout.SetCellSize({89, 89});
  layout.SetSpacing({6.5f, 6.5f});
  layout.SetConstraint(engine::GridLayout::Constraint::FixedColumnCount, 10);
  menu.levelItemPrefabHolder = &grid.gameObject().transform();

  // Only the address is kept and InitPage uses it later, so the template must outlive the menu.
  menu.levelItemTemplate = &itemTemplate;
  // The first button is made here, directly in the grid, so Init finds it when it seeds the list.
  menu.levelItemPrefab =
      itemTemplate.Instantiate(menu.gameObject().scene(), &grid.gameObject().transform())
          .GetComponent<LevelItem>();

  engine::Button& previous =
      art.RoundButton("PreviousPageButton", p, art.iconBack, {0, 0}, {130, 110}, 140);
  previous.onClick.Add([&menu] { menu.PreviousPage(); });
  engine::Button& next =
      art.RoundButton("NextPageButton", p, art.iconPlay, {1, 0}, {-130, 110}, 140);
  next.onClick.Add([&menu] { menu.NextPage(); });
  menu.previousPageButton = &previous;
  menu.nextPageButton = &next;
  engine::Button& close = art.RoundButton("CloseButton", p, art.iconClose, {1, 1}, {-90, -90}, 120);
  close.onClick.Add([&menu] { menu.CloseMenu(); });
  menu.canCloseWithAndroidBackButton = true;
  menu.UpdateLocalization();
  menu.gameObject().SetActive(false);
  return menu;
}

}  // namespace game
