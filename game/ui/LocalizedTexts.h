#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace game {

// The localized texts of a menu and their keys, refreshed when the language changes.
class LocalizedTexts {
 public:
  // Shows key's text on label now and on every Refresh.
  void Add(engine::UiText* label, std::string key);
  // The caption of a button made by MenuArt::Button.
  void Add(engine::Button& button, std::string key);
  void Refresh() const;

 private:
  std::vector<std::pair<engine::UiText*, std::string>> labels;
};

}  // namespace game
