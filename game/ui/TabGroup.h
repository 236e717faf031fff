#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace game {

class TabButton;

// Shows the panels of the pressed tab and hides the others'. Tabs register themselves when they
// start; until the first press every panel keeps the visibility it was built with.
class TabGroup : public engine::Component {
 public:
  // The tabs in the order they registered.
  const std::vector<TabButton*>& tabButtons() const { return tabButtons_; }

  void AddTabButton(TabButton& tabButton);
  // Makes tabButton the active tab: every registered tab is switched, in list order.
  void OnTabClick(TabButton& tabButton);
  // A destroyed tab leaves the group.
  void RemoveTabButton(const TabButton& tabButton);

  void OnDestroy() override;

 private:
  std::vector<TabButton*> tabButtons_;
};

}  // namespace game
