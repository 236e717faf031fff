#pragma once

#include <string>

namespace engine {

// One edit for the focused text field: typed text (UTF-8), a backspace, or the enter key.
struct TextInputEvent {
  enum class Kind { Text, Backspace, Enter };
  Kind kind = Kind::Text;
  std::string text;  // only for Kind::Text
  bool operator==(const TextInputEvent&) const = default;
};

}  // namespace engine
