#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Decimal text to and from floating-point numbers, the same on every platform (the browser
// build's standard library has no floating-point std::from_chars / std::to_chars).

// The whole text read as a number the way std::from_chars reads it: an optional '-', digits
// with an optional fraction and, unless `exponent` is false, an optional exponent; or inf, nan.
// No '+', no spaces, no hexadecimal. Nothing for any other text or a number out of range.
std::optional<double> ParseDecimal(std::string_view text, bool exponent = true);

// The double nearest to the shortest decimal text that reads back as this float: 0.8f gives
// 0.8, not 0.800000011920929.
double ShortestDecimal(float value);

}  // namespace engine
