#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiImage.h"

namespace engine {

class Font;
class GameObject;
class GridLayout;
class RectTransform;
class ScrollView;
class UiText;

// A choice from a list (the phone login's country dial codes). Its caption shows the selected
// option. A click opens a popup list over everything else on the root canvas, below the
// dropdown (above it when there is no room), that scrolls through any number of options and
// starts scrolled to the selection; a click on an option selects it and closes the list, a click
// outside closes it. value is always a valid index of the options (0 with no options): setting
// it, or changing the options, clamps it. onValueChanged runs when value changes, except through
// SetValueWithoutNotify. The popup's items are named after the dropdown: "<name> Item <index>".
class Dropdown : public Selectable {
 public:
  struct PopupStyle {
    float itemHeight = 100.0f;
    int visibleItems = 6;
    float fontSize = 44.0f;
    const Font* font = nullptr;
    Color panelColor = Color::FromHex(0xffffff);
    Color itemColor = Color::FromHex(0xf0f0f0);
    Color selectedColor = Color::FromHex(0xbfe0ff);
    Color textColor = Color::FromHex(0x202020);
    const Sprite* panelSprite = nullptr;
    UiImage::Border panelBorder;
    float spacing = 4.0f;   // between items
    float padding = 12.0f;  // between the list's frame and the scrolling items
  };

  UiEvent<int> onValueChanged;

  ~Dropdown() override;

  const std::vector<std::string>& options() const { return options_; }
  void SetOptions(std::vector<std::string> options);
  void AddOptions(const std::vector<std::string>& options);
  void ClearOptions();

  int value() const { return value_; }
  void SetValue(int index);
  void SetValueWithoutNotify(int index);

  UiText* captionText() const;
  void SetCaptionText(UiText* caption);
  const PopupStyle& popupStyle() const { return style_; }
  void SetPopupStyle(const PopupStyle& style);

  bool isExpanded() const;
  void Show();
  void Hide();
  // The popup's scroll view while it exists (tests and tools).
  ScrollView* popupScrollView() const;

  void OnDisable() override;
  void OnDestroy() override;

 protected:
  void OnClick(const UiPointerEvent& event) override;

 private:
  void Set(int index, bool notify);
  int Clamp(int index) const;
  void RefreshCaption();
  void DestroyPopup();
  void BuildPopup();
  void PlacePopup();
  float PopupHeight() const;
  void MarkSelection();

  std::vector<std::string> options_;
  int value_ = 0;
  UiRef<UiText> caption_;
  PopupStyle style_;

  GameObject* popup_ = nullptr;
  Lifetime::Token popupLife_;
  UiRef<ScrollView> popupScroll_;
  UiRef<RectTransform> popupPanel_;
  UiRef<GridLayout> popupGrid_;
  std::vector<UiRef<UiImage>> itemImages_;
  bool popupStale_ = true;
};

}  // namespace engine
