/*
 * Checks the console's line parser on its own, with no game running: a line of text goes in and
 * the ParsedLine that comes back is inspected. A result has three shapes: a command, an error
 * text, or neither, which stands for a blank or comment line. The tests share no state, so they
 * can run in any order.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "apps/skyleap/AutomationConsole.h"

namespace {

app::ParsedLine ParseConsoleLine(std::string_view line) {
  return app::AutomationConsole::Parse(line);
}

TEST(ConsoleCommand, ReadsEveryCommand) {
  struct Case {
    const char* line;
    const char* name;
  };
  const Case cases[] = {
      {"step 3", "step"},
      {"wait 0.5", "wait"},
      {"press", "press"},
      {"release 10 20", "release"},
      {"hold 1.5", "hold"},
      {"click StartButton", "click"},
      {"key escape", "key"},
      {"key left", "key"},
      {"raise gameStartEvent", "raise"},
      {"state", "state"},
      {"screenshot a.png", "screenshot"},
      {"stage 100000", "stage"},
      {"jumpto 4", "jumpto"},
      {"fall", "fall"},
      {"autoplay on", "autoplay"},
      {"quit", "quit"},
  };
  // ok() alone would not do, since a blank line is ok as well; the command must be asserted before
  // it is dereferenced.
  for (const Case& c : cases) {
    const app::ParsedLine parsed = ParseConsoleLine(c.line);
    ASSERT_TRUE(parsed.ok()) << c.line << ": " << parsed.error;
    ASSERT_TRUE(parsed.command) << c.line;
    EXPECT_EQ(parsed.command->name, c.name) << c.line;
  }
}

// A wrong field would go unseen in the test of names above, so this one reads the parsed values:
// seconds, point, number, on and text.
TEST(ConsoleCommand, KeepsTheArguments) {
  // Leading spaces, runs of spaces and the trailing comment must all drop out, leaving 0.25 as the
  // seconds and (540, 300) as the point.
  const auto hold = ParseConsoleLine("  hold 0.25   540 300  # a short hop");
  ASSERT_TRUE(hold.command);
  EXPECT_DOUBLE_EQ(hold.command->seconds, 0.25);
  ASSERT_TRUE(hold.command->point);
  EXPECT_FLOAT_EQ(hold.command->point->x, 540.0f);
  EXPECT_FLOAT_EQ(hold.command->point->y, 300.0f);
  // A missing point stays empty instead of becoming (0, 0), so that the console can tell "not
  // given" from a real corner of the screen.
  EXPECT_FALSE(ParseConsoleLine("press").command->point) << "the default point is the console's";
  EXPECT_EQ(ParseConsoleLine("step 12").command->number, 12);
  EXPECT_FALSE(ParseConsoleLine("autoplay off").command->on);
  EXPECT_EQ(ParseConsoleLine("click NextButton").command->text, "NextButton");
  // The words of a name are joined by single spaces: the three spaces before the 3 become one. The
  // `type` command differs and keeps them.
  EXPECT_EQ(ParseConsoleLine("click  LevelItem   3").command->text, "LevelItem 3")
      << "a name with spaces is the rest of the line";
}

// Both commands name a widget first and differ in what follows: free text for `type`, exactly one
// whole number from 0 up for `select`.
TEST(ConsoleCommand, TypeKeepsTheTextsInnerSpacesAndSelectTakesAnIndex) {
  const auto pin = ParseConsoleLine("type PinInput 12  34   # the PIN");
  ASSERT_TRUE(pin.command);
  EXPECT_EQ(pin.command->name, "type");
  EXPECT_EQ(pin.command->widget, "PinInput");
  // The two spaces inside stay, while those before the # go with the comment.
  EXPECT_EQ(pin.command->text, "12  34") << "the rest of the line, as typed";
  EXPECT_EQ(ParseConsoleLine("type MobileInput").command->text, "") << "typing nothing clears";
  const auto select = ParseConsoleLine("select CountryCodeDropdown 175");
  ASSERT_TRUE(select.command);
  EXPECT_EQ(select.command->widget, "CountryCodeDropdown");
  EXPECT_EQ(select.command->number, 175);
  // Each line breaks one rule: no widget, no index, a negative index, a word too many, a fraction.
  for (const char* bad : {"type", "select CountryCodeDropdown", "select CountryCodeDropdown -1",
                          "select A 1 2", "select A 1.5"}) {
    EXPECT_FALSE(ParseConsoleLine(bad).ok()) << bad;
  }
}

// Such lines are no error, so a script may hold them; a tab before the # counts as blank space
// too.
TEST(ConsoleCommand, BlankAndCommentLinesHoldNothing) {
  for (const char* line : {"", "   ", "# state", "\t# step 3"}) {
    const app::ParsedLine parsed = ParseConsoleLine(line);
    EXPECT_TRUE(parsed.ok()) << line;
    EXPECT_FALSE(parsed.command) << line;
  }
}

// The whole message is compared, so rewording one in the parser means changing it here as well.
TEST(ConsoleCommand, RefusesBadLines) {
  struct Case {
    const char* line;
    const char* error;
  };
  // Limits are tried one step outside: 60000001 frames, 1000001 seconds, stage 100001. The
  // 20-digit step count does not fit in 64 bits, so it must be refused and not wrap round to a
  // small number. A stage that is a number but too large gets a message of its own, while -3 fails
  // as a number.
  const Case cases[] = {
      {"frobnicate", "unknown command frobnicate"},
      {"step", "step needs a whole number of frames, 0 to 60000000"},
      {"step -1", "step needs a whole number of frames, 0 to 60000000"},
      {"step 1.5", "step needs a whole number of frames, 0 to 60000000"},
      {"step 60000001", "step needs a whole number of frames, 0 to 60000000"},
      {"step 99999999999999999999", "step needs a whole number of frames, 0 to 60000000"},
      {"wait soon", "wait needs seconds, 0 to 1000000"},
      {"wait -1", "wait needs seconds, 0 to 1000000"},
      {"wait inf", "wait needs seconds, 0 to 1000000"},
      {"wait 0x10", "wait needs seconds, 0 to 1000000"},
      {"wait 1e300", "wait needs seconds, 0 to 1000000"},
      {"press 1", "press: expected a point X Y in screen pixels"},
      {"release 1 2 3", "release: expected a point X Y in screen pixels"},
      {"hold", "hold needs seconds, 0 to 1000000, then an optional point X Y"},
      {"hold 1000001", "hold needs seconds, 0 to 1000000, then an optional point X Y"},
      {"hold 1 5", "hold: expected a point X Y in screen pixels"},
      {"click", "click needs one name"},
      {"screenshot", "screenshot needs one file name"},
      {"key space", "key needs escape or left"},
      {"stage 100001", "stage 100001 is outside 0 to 100000"},
      {"stage -3", "stage needs a whole number, 0 or more"},
      {"jumpto x", "jumpto needs a whole number, 0 or more"},
      {"autoplay maybe", "autoplay needs on or off"},
      {"state extra", "state takes no arguments"},
      {"fall 2", "fall takes no arguments"},
  };
  for (const Case& c : cases) {
    const app::ParsedLine parsed = ParseConsoleLine(c.line);
    EXPECT_FALSE(parsed.command) << c.line;
    EXPECT_EQ(parsed.error, c.error) << c.line;
  }
}

// Every number of every command is read by one rule: plain decimals, a '-' only on pixels, no
// '+' anywhere, and no fraction where a count is meant.
TEST(ConsoleCommand, EveryNumberIsReadByOneRule) {
  // The three flags say which kind of argument accepts the text; a count is the strictest and a
  // pixel the loosest.
  struct Case {
    const char* number;
    bool count;    // step, stage, jumpto
    bool seconds;  // wait, hold
    bool pixel;    // press, release, the point of hold
  };
  // Leading zeros are plain decimals, so 007 passes everywhere. A point needs digits on both
  // sides, which rules out ".5" and "5.". Forms that the C library's strtod would take, such as
  // 1e3, 0x10, inf and nan, are refused for all three kinds.
  const Case cases[] = {
      {"3", true, true, true},      {"0", true, true, true},      {"007", true, true, true},
      {"2.5", false, true, true},   {"0.25", false, true, true},  {"-3", false, false, true},
      {"-0.5", false, false, true}, {"+3", false, false, false},  {"+0.5", false, false, false},
      {"+-3", false, false, false}, {".5", false, false, false},  {"5.", false, false, false},
      {"1e3", false, false, false}, {"1E3", false, false, false}, {"0x10", false, false, false},
      {"inf", false, false, false}, {"nan", false, false, false}, {"1.2.3", false, false, false},
      {"-", false, false, false},   {"--3", false, false, false}, {"3-", false, false, false},
      {"1,5", false, false, false},
  };
  for (const Case& c : cases) {
    const std::string n = c.number;
    for (const std::string& line : {"step " + n, "stage " + n, "jumpto " + n}) {
      EXPECT_EQ(ParseConsoleLine(line).ok(), c.count) << line;
    }
    for (const std::string& line : {"wait " + n, "hold " + n}) {
      EXPECT_EQ(ParseConsoleLine(line).ok(), c.seconds) << line;
    }
    // The number stands as x, as y and as both, so a rule applied to one coordinate only would
    // show. With -3, "press -3 1" and "release 1 -3" pass, while "step -3" and "wait -3" above
    // fail.
    for (const std::string& line :
         {"press " + n + " 1", "release 1 " + n, "hold 1 " + n + " " + n}) {
      EXPECT_EQ(ParseConsoleLine(line).ok(), c.pixel) << line;
    }
  }
}

}  // namespace
