#include "game/ui/TabGroup.h"

#include <algorithm>

#include "game/ui/TabButton.h"

namespace game {

void TabGroup::AddTabButton(TabButton& tabButton) {
  tabButtons_.push_back(&tabButton);
}

void TabGroup::OnTabClick(TabButton& tabButton) {
  // A copy: a tab's panels may hold tabs that register or leave while we switch.
  const std::vector<TabButton*> tabs = tabButtons_;
  for (TabButton* tab : tabs) {
    tab->SetTabActive(tab == &tabButton);
  }
}

void TabGroup::RemoveTabButton(const TabButton& tabButton) {
  std::erase(tabButtons_, &tabButton);
}

void TabGroup::OnDestroy() {
  for (TabButton* tab : tabButtons_) {
    if (tab->tabGroup == this) {
      tab->tabGroup = nullptr;
    }
  }
  tabButtons_.clear();
}

}  // namespace game
