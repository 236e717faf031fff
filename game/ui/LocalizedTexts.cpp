/*
 * Keeps pairs of label and translation key, so that a label is translated once when added and
 * again on each Refresh.
 */
#include "game/ui/LocalizedTexts.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"
#include "game/ui/localization/StringExtension.h"

namespace game {

void LocalizedTexts::Add(engine::UiText* label, std::string key) {
  if (label == nullptr) {
    return;
  }
  label->SetText(StringExtension::Translate(key));
  // Only the pointer is stored, so the label must outlive the last Refresh, which uses it without
  // a null check.
  labels.emplace_back(label, std::move(key));
}

void LocalizedTexts::Add(engine::Button& button, std::string key) {
  Add(button.gameObject().transform().GetChild(0)->gameObject().GetComponent<engine::UiText>(),
      std::move(key));
}

void LocalizedTexts::Refresh() const {
  for (const auto& [label, key] : labels) {
    label->SetText(StringExtension::Translate(key));
  }
}

}  // namespace game
