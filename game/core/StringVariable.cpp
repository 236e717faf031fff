#include "game/core/StringVariable.h"

namespace game {

// Out of line: inlined into callers with constant text, GCC 12 at -O3 reports a bogus
// -Wrestrict overlap in std::string's assignment.
void StringVariable::SetValue(std::string_view value) {
  Value = value;
}

void StringVariable::ApplyChange(std::string_view amount) {
  Value += amount;
}

}  // namespace game
