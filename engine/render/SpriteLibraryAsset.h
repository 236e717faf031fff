#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataAsset.h"

namespace engine {

class Sprite;

// Sprites filed by category and label: every body part of a character is a category, every skin
// a label present in each category.
class SpriteLibraryAsset : public DataAsset {
 public:
  // Adds or replaces the sprite under category and label.
  void AddCategoryLabel(const Sprite* sprite, std::string_view category, std::string_view label);
  // The sprite under category and label, or null.
  const Sprite* GetSprite(std::string_view category, std::string_view label) const;

  std::vector<std::string> GetCategoryNames() const;
  std::vector<std::string> GetCategoryLabelNames(std::string_view category) const;

 private:
  struct Entry {
    std::string label;
    const Sprite* sprite;
  };
  struct Category {
    std::string name;
    std::vector<Entry> entries;
  };
  std::vector<Category> categories_;
};

}  // namespace engine
