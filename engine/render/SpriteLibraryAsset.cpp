/*
 * Keeps sprites in nested lists, categories holding labelled entries, and searches both linearly
 * by exact name. AddCategoryLabel creates a category on first use and keeps names unique at both
 * levels, which the lookups rely on; the name lists come out in insertion order.
 */
#include "engine/render/SpriteLibraryAsset.h"

#include <algorithm>

namespace engine {

void SpriteLibraryAsset::AddCategoryLabel(const Sprite* sprite, std::string_view category,
                                          std::string_view label) {
  auto cat = std::find_if(categories_.begin(), categories_.end(),
                          [&](const Category& c) { return c.name == category; });
  if (cat == categories_.end()) {
    categories_.push_back({std::string(category), {}});
    // push_back may reallocate and invalidate cat, so it is taken afresh from the end.
    cat = categories_.end() - 1;
  }
  for (Entry& e : cat->entries) {
    if (e.label == label) {
      e.sprite = sprite;
      return;
    }
  }
  cat->entries.push_back({std::string(label), sprite});
}

const Sprite* SpriteLibraryAsset::GetSprite(std::string_view category,
                                            std::string_view label) const {
  for (const Category& c : categories_) {
    if (c.name != category) {
      continue;
    }
    for (const Entry& e : c.entries) {
      if (e.label == label) {
        return e.sprite;
      }
    }
    // Category names are unique, so no later category could hold the label.
    return nullptr;
  }
  return nullptr;
}

std::vector<std::string> SpriteLibraryAsset::GetCategoryNames() const {
  std::vector<std::string> names;
  for (const Category& c : categories_) {
    names.push_back(c.name);
  }
  return names;
}

// An unknown category gives an empty list, the names being copies the caller owns.
std::vector<std::string> SpriteLibraryAsset::GetCategoryLabelNames(
    std::string_view category) const {
  std::vector<std::string> labels;
  for (const Category& c : categories_) {
    if (c.name == category) {
      for (const Entry& e : c.entries) {
        labels.push_back(e.label);
      }
    }
  }
  return labels;
}

}  // namespace engine
