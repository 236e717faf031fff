/*
 * Checks the engine's two decimal conversions against the standard library. ParseDecimal must
 * accept and refuse the same texts as std::from_chars, and ShortestDecimal must give the double
 * that a float's shortest text reads back as. FromChars supplies the expected value in both tests.
 */
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/DecimalText.h"

namespace {

using engine::ParseDecimal;
using engine::ShortestDecimal;

// What std::from_chars makes of the whole text, where this standard library has it.
std::optional<double> FromChars(const std::string& text, std::chars_format format) {
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, format);
  // Leftover characters count as failure: "1e" in general format yields 1 without an error and
  // stops at the e, so only the pointer check refuses it. "1e400" is refused through ec as out of
  // range.
  if (ec != std::errc() || ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

TEST(DecimalText, ReadsWhatFromCharsReadsAndRefusesTheRest) {
  const char* const cases[] = {"0",
                               "3",
                               "-3",
                               "0.25",
                               "12.",
                               ".5",
                               "-.5",
                               "007",
                               "1e3",
                               "1E-3",
                               "2.5e+2",
                               "1e",
                               "1e+",
                               "+1",
                               " 1",
                               "1 ",
                               "",
                               "-",
                               ".",
                               "--1",
                               "0x10",
                               "1,5",
                               "inf",
                               "-inf",
                               "Infinity",
                               "nan",
                               "nanx",
                               "in",
                               "1e400",
                               "-1e400",
                               "1e-400",
                               "4.9e-324",
                               "123456789012345678901234567890",
                               "1.0000000000000002",
                               "e5",
                               "1..2"};
  for (const char* text : cases) {
    // Exponents are legal only in general format: "1e3" is 1000 there, while fixed stops at the e
    // and so refuses the whole text.
    for (const std::chars_format format : {std::chars_format::general, std::chars_format::fixed}) {
      const bool exponent = format == std::chars_format::general;
      const std::optional<double> expected = FromChars(text, format);
      const std::optional<double> got = ParseDecimal(text, exponent);
      // This has to stop the test on a mismatch, because the checks below dereference expected
      // whenever got holds a value.
      ASSERT_EQ(got.has_value(), expected.has_value()) << '"' << text << "\" exponent " << exponent;
      // NaN never equals itself, so it needs a check of its own.
      if (got && std::isnan(*expected)) {
        EXPECT_TRUE(std::isnan(*got)) << text;
      } else if (got) {
        EXPECT_EQ(*got, *expected) << text;
      }
    }
  }
}

TEST(DecimalText, ShortestDecimalMatchesToCharsAndReadsBack) {
  const float cases[] = {
      0.8f,   0.1f,       1.0f, 0.0f,        -0.0f, 1e-7f,      3.4028235e38f, 1.17549435e-38f,
      1e-45f, 123456.79f, 0.3f, 16777217.0f, -2.5f, 0.33333334f};
  for (const float value : cases) {
    char text[32];
    // to_chars writes no terminating null; the text is bounded by end.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    const std::optional<double> expected =
        FromChars(std::string(text, end), std::chars_format::general);
    ASSERT_TRUE(expected) << value;
    const double got = ShortestDecimal(value);
    // For 0.1f the text is "0.1", so the double 0.1 is expected, not the float widened to about
    // 0.100000001. Narrowing it must still give the same float.
    EXPECT_EQ(got, *expected) << std::string(text, end);
    EXPECT_EQ(static_cast<float>(got), value);
  }
}

}  // namespace
