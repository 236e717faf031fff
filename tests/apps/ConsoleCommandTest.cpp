#include <string>

#include <gtest/gtest.h>

#include "apps/skyleap/ConsoleCommand.h"

namespace {

using app::ConsoleCommand;
using app::ParseConsoleLine;
using Kind = ConsoleCommand::Kind;

TEST(ConsoleCommand, ReadsEveryCommand) {
  struct Case {
    const char* line;
    Kind kind;
  };
  const Case cases[] = {
      {"step 3", Kind::Step},
      {"wait 0.5", Kind::Wait},
      {"press", Kind::Press},
      {"release 10 20", Kind::Release},
      {"hold 1.5", Kind::Hold},
      {"click StartButton", Kind::Click},
      {"key escape", Kind::Key},
      {"key left", Kind::Key},
      {"raise gameStartEvent", Kind::Raise},
      {"state", Kind::State},
      {"screenshot a.png", Kind::Screenshot},
      {"stage 100000", Kind::Stage},
      {"jumpto 4", Kind::JumpTo},
      {"fall", Kind::Fall},
      {"autoplay on", Kind::Autoplay},
      {"quit", Kind::Quit},
  };
  for (const Case& c : cases) {
    const app::ParsedLine parsed = ParseConsoleLine(c.line);
    ASSERT_TRUE(parsed.ok()) << c.line << ": " << parsed.error;
    ASSERT_TRUE(parsed.command) << c.line;
    EXPECT_EQ(parsed.command->kind, c.kind) << c.line;
  }
}

TEST(ConsoleCommand, KeepsTheArguments) {
  const auto hold = ParseConsoleLine("  hold 0.25   540 300  # a short hop");
  ASSERT_TRUE(hold.command);
  EXPECT_DOUBLE_EQ(hold.command->seconds, 0.25);
  ASSERT_TRUE(hold.command->point);
  EXPECT_FLOAT_EQ(hold.command->point->x, 540.0f);
  EXPECT_FLOAT_EQ(hold.command->point->y, 300.0f);
  EXPECT_FALSE(ParseConsoleLine("press").command->point) << "the default point is the console's";
  EXPECT_EQ(ParseConsoleLine("step 12").command->number, 12);
  EXPECT_FALSE(ParseConsoleLine("autoplay off").command->on);
  EXPECT_EQ(ParseConsoleLine("click NextButton").command->text, "NextButton");
  EXPECT_EQ(ParseConsoleLine("click  LevelItem   3").command->text, "LevelItem 3")
      << "a name with spaces is the rest of the line";
}

TEST(ConsoleCommand, TypeKeepsTheTextAsTypedAndSelectTakesAnIndex) {
  const auto pin = ParseConsoleLine("type PinInput 1234 ");
  ASSERT_TRUE(pin.command);
  EXPECT_EQ(pin.command->kind, app::ConsoleCommand::Kind::Type);
  EXPECT_EQ(pin.command->name, "PinInput");
  EXPECT_EQ(pin.command->text, "1234 ") << "spaces after the first one are typed";
  EXPECT_EQ(ParseConsoleLine("type MobileInput  81 2\r").command->text, " 81 2");
  EXPECT_EQ(ParseConsoleLine("type MobileInput").command->text, "") << "typing nothing clears";
  const auto select = ParseConsoleLine("select CountryCodeDropdown 175");
  ASSERT_TRUE(select.command);
  EXPECT_EQ(select.command->kind, app::ConsoleCommand::Kind::Select);
  EXPECT_EQ(select.command->name, "CountryCodeDropdown");
  EXPECT_EQ(select.command->number, 175);
  for (const char* bad :
       {"type", "select CountryCodeDropdown", "select CountryCodeDropdown -1", "select A 1 2"}) {
    EXPECT_FALSE(ParseConsoleLine(bad).ok()) << bad;
  }
}

TEST(ConsoleCommand, BlankAndCommentLinesHoldNothing) {
  for (const char* line : {"", "   ", "# state", "\t# step 3"}) {
    const app::ParsedLine parsed = ParseConsoleLine(line);
    EXPECT_TRUE(parsed.ok()) << line;
    EXPECT_FALSE(parsed.command) << line;
  }
}

TEST(ConsoleCommand, RefusesBadLines) {
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {"frobnicate", "unknown command frobnicate"},
      {"step", "step needs a whole number of frames"},
      {"step -1", "step needs a whole number of frames"},
      {"step 1.5", "step needs a whole number of frames"},
      {"step 99999999999999999999", "step needs a whole number of frames"},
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

}  // namespace
