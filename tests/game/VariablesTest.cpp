/*
 * Checks that setting replaces a value, that integer changes add and wrap from INT_MAX to INT_MIN,
 * and that string changes append.
 */
#include <climits>

#include <gtest/gtest.h>

#include "game/core/IntVariable.h"
#include "game/core/StringVariable.h"

namespace {

TEST(Variables, ApplyChange) {
  game::IntVariable i;
  i.SetValue(5);
  i.ApplyChange(-3);
  EXPECT_EQ(i.Value, 2);
  i.SetValue(INT_MAX);
  i.ApplyChange(1);
  EXPECT_EQ(i.Value, INT_MIN);

  game::StringVariable s;
  s.ApplyChange("b");
  EXPECT_EQ(s.Value, "b");
  s.SetValue("a");
  s.ApplyChange("b");
  EXPECT_EQ(s.Value, "ab");
}

}  // namespace
