/*
 * Checks two string helpers on literal input: one turns a written-out backslash and n into a line
 * feed, the other puts arguments in place of numbered placeholders. Input that does not fit the
 * pattern is expected back as text, not as an error.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ui/localization/StringExtension.h"

namespace {

using game::StringExtension;

TEST(StringExtension, ParceNewLineTurnsBackslashNIntoLineFeeds) {
  EXPECT_EQ(StringExtension::ParceNewLine(""), "");
  EXPECT_EQ(StringExtension::ParceNewLine("one\\ntwo\\nthree"), "one\ntwo\nthree");
  EXPECT_EQ(StringExtension::ParceNewLine("\\n"), "\n");
  EXPECT_EQ(StringExtension::ParceNewLine("keep \\t and a lone \\"), "keep \\t and a lone \\");
  // Of the two backslashes only the second pairs with the n, so the first stays in front of the
  // line feed.
  EXPECT_EQ(StringExtension::ParceNewLine("\\\\n"), "\\\n");
}

TEST(StringExtension, FormatFillsNumberedPlaceholdersAndKeepsEverythingElse) {
  struct Case {
    const char* format;
    std::vector<std::string> args;
    const char* result;
  };
  // Doubled braces stand for literal ones, so "{{0}}" becomes "{0}" even with an argument present.
  // Indexes may have several digits: "{10}" takes the eleventh argument.
  const std::vector<Case> cases = {
      {"{0} ({1}s)", {"Resend OTP", "60"}, "Resend OTP (60s)"},
      {"{1}-{0}-{1}", {"a", "b"}, "b-a-b"},
      {"Linked to {0}", {"***1234"}, "Linked to ***1234"},
      {"{0}", {"{1}"}, "{1}"},  // inserted texts are not searched again
      {"{2} missing", {"a", "b"}, "{2} missing"},
      {"{0} and {1}", {"only"}, "only and {1}"},
      {"stray { brace", {"a"}, "stray { brace"},
      {"stray } brace", {"a"}, "stray } brace"},
      {"{0", {"a"}, "{0"},
      {"{}", {"a"}, "{}"},
      {"{x}", {"a"}, "{x}"},
      {"{-1}", {"a"}, "{-1}"},
      {"{ 0}", {"a"}, "{ 0}"},
      {"{{0}}", {"a"}, "{0}"},
      {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
      {"", {}, ""},
      {"你好 {0}！", {"世界"}, "你好 世界！"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringExtension::Format(c.format, std::span<const std::string>(c.args)), c.result)
        << c.format;
  }
  // This form takes the arguments directly and converts the number 33 to text itself.
  EXPECT_EQ(StringExtension::Format("{0}% {1}", 33, "Completed"), "33% Completed");
  EXPECT_EQ(StringExtension::Format("no placeholders"), "no placeholders");
}

}  // namespace
