#pragma once

namespace game {

// Which kind of text component a TextObject found on its scene object.
enum class TextType { None = 0, UiText = 1, MeshText = 2, Label = 3 };

}  // namespace game
