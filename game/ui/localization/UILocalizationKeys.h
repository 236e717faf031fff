#pragma once

#include <string>
#include <vector>

#include "game/ui/localization/UILocalization.h"

namespace game {

// A text made of a format and several keys: Key holds the format with numbered placeholders
// ("{0}", "{1}", ...) and Keys the keys whose texts fill them, in placeholder order.
class UILocalizationKeys : public UILocalization {
 public:
  std::vector<std::string> Keys;

  void Localize() override;

  // The distinct placeholders "{d}" (one digit) of Key in order of first appearance.
  std::vector<std::string> GetParceKeys() const;
  // Sizes Keys to the number of distinct placeholders, keeping the entries that still fit and
  // filling new places with empty keys.
  void CreateLocalKeys();

 protected:
  void Initialize() override;
};

}  // namespace game
