/*
 * Checks how script text becomes a list of commands, and how a bad line is refused with its number
 * and a message. Good text is parsed once with many commands together, and the fields each one
 * fills are sampled; bad text goes through a table of short scripts with one fault each.
 */
#include <gtest/gtest.h>

#include "app/script/script.h"

using trawler::app::parseScript;
using trawler::app::ScriptCommand;
using trawler::app::ScriptError;

TEST(ScriptParse, EveryCommandWithCommentsAndBlanks) {
  const char* text =
      "# a comment\n"
      "\n"
      "wait 1.5   # trailing comment\n"
      "frames 10\n"
      "click BTN_PLAY\n"
      "press tag:Player\n"
      "release tag:Player\n"
      "pointer down 10 20.5\n"
      "axis Vertical -1\n"
      "key back\n"
      "host ADSS RVCallBack\n"
      "host ADSS SetText 12 # not a comment\n"
      "autopilot on\n"
      "text Time_text\n"
      "active LC_PopUp\n"
      "pose Boat\n"
      "screenshot out.png\n"
      "quit\n";
  ScriptError err;
  auto s = parseScript(text, &err);
  ASSERT_TRUE(s) << err.line << ": " << err.message;
  // Eighteen lines, of which the comment and the blank one give no command.
  ASSERT_EQ(s->commands.size(), 16u);
  const auto& c = s->commands;
  EXPECT_EQ(c[0].kind, ScriptCommand::Kind::Wait);
  EXPECT_DOUBLE_EQ(c[0].number, 1.5);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[3].name, "tag:Player");
  EXPECT_EQ(c[5].name, "down");
  EXPECT_DOUBLE_EQ(c[5].y, 20.5);
  EXPECT_DOUBLE_EQ(c[6].number, -1.0);
  EXPECT_FALSE(c[8].argument.has_value());
  EXPECT_EQ(c[9].method, "SetText");
  // The host argument is taken as it stands up to the end of the line, so a # in it is kept, while
  // the one after "wait 1.5" starts a comment.
  EXPECT_EQ(*c[9].argument, "12 # not a comment");
  EXPECT_TRUE(c[10].on);
  EXPECT_EQ(c[15].kind, ScriptCommand::Kind::Quit);
}

TEST(ScriptParse, BadLinesNameTheLineAndTheFault) {
  struct Case {
    const char* text;
    int line;
    const char* fragment;
  };
  // A negative wait is refused with the same words as a non-number, though an axis may be
  // negative. The first case has its fault on the second line, to show that the number is counted
  // and not fixed at 1.
  const Case cases[] = {
      {"wait 1\nfly away\n", 2, "unknown command 'fly'"},
      {"wait soon\n", 1, "not a number"},
      {"wait -1\n", 1, "not a number"},
      {"frames 2.5\n", 1, "whole number"},
      {"wait 1 2\n", 1, "takes: wait SECONDS"},
      {"click\n", 1, "takes: click NAME"},
      {"pointer sideways 1 2\n", 1, "not down, move or up"},
      {"pointer down x 2\n", 1, "'x' is not a number"},
      {"axis Vertical nan\n", 1, "not a number"},
      {"key p sideways\n", 1, "not down or up"},
      {"key p down now\n", 1, "takes: key NAME [down|up]"},
      {"autopilot maybe\n", 1, "on or off"},
      {"host ADSS\n", 1, "takes: host OBJECT METHOD"},
      {"quit now\n", 1, "takes: quit"},
  };
  for (const Case& c : cases) {
    ScriptError err;
    EXPECT_FALSE(parseScript(c.text, &err)) << c.text;
    EXPECT_EQ(err.line, c.line) << c.text;
    EXPECT_NE(err.message.find(c.fragment), std::string::npos) << c.text << " -> " << err.message;
  }
}
