#pragma once

#include <optional>
#include <string>

#include "engine/math/Vector2.h"

namespace game {

// One picture of the art manifest (assets/data/sprites.json), in the engine's conventions.
struct ManifestSprite {
  // 9-slice insets in the picture's reference pixels.
  struct Slice {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
  };

  std::string name;  // "building/Japan/tile_2_column/a"
  std::string kind;  // "building", "character_part", "ui", "flag", ...
  std::string file;  // relative to the asset folder
  // World units, or reference pixels of the 1080 × 1920 canvas for kind "ui".
  engine::Vector2 size;
  // (0, 0) bottom-left, (1, 1) top-right of the picture; the manifest measures from the top-left
  // with y downward.
  engine::Vector2 pivot{0.5f, 0.5f};
  // Picture pixels per world unit as drawn: 100, or for a picture drawn on a reference canvas
  // ("reference_pixels"), that canvas's width over size's.
  float pixelsPerUnit = 100.0f;

  // Buildings: the solid box (size, and offset from the pivot, y up); its top edge is the roof.
  engine::Vector2 colliderSize;
  engine::Vector2 colliderOffset;

  // Character parts: which part and which skin, where its pivot sits from the character's origin,
  // and its draw order within the character (lowest first).
  std::string category;
  std::string label;
  engine::Vector2 offset;
  int order = 0;

  std::optional<Slice> slice;
};

}  // namespace game
