/*
 * Drives the whole calculator through scripted keys and checks the four-row tape window: Up, Down,
 * PgUp, PgDn and Home scrolling over the open group, a beep whenever a scroll has nowhere to go,
 * the review staying open until a non-scrolling key, window colours, per-line decimals and long
 * groups. Each test builds a fresh Calculator, queues keys, calls run once, then reads the screen,
 * the recorded tones or machine fields.
 */
#include "screen/tape_window.h"

#include <gtest/gtest.h>

#include "commands/adding.h"
#include "engine/tape.h"
#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

// The values on rows 2 to 5 of the tape window, blanks dropped.
std::vector<std::string> window_values(const CellScreen& s) {
  std::vector<std::string> rows;
  // Rows 2 to 5, columns 24 through 45, hold the four window lines; a row of only blanks becomes
  // "", so an empty tape gives four empty strings.
  for (int row = 2; row <= 5; ++row) {
    std::string text = s.text(row, 24, 22);
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    // For example "   12  " has first 3 and last 4, so the substring of length 2 is "12".
    rows.push_back(first == std::string::npos ? "" : text.substr(first, last - first + 1));
  }
  return rows;
}

using Rows = std::vector<std::string>;

// One scroll case: the amounts typed, the scroll keys as letters that scroll_key maps, the four
// rows expected afterwards and the number of beeps the run must record.
struct ScrollCase {
  const char* name;
  std::string amounts;
  std::string scrolls;  // U and D: Up and Down; < and >: PgUp and PgDn; H: Home
  Rows shown;
  std::size_t beeps;
};

std::string_view scroll_key(char c) {
  switch (c) {
    case 'U':
      return keys::up;
    case 'D':
      return keys::down;
    case '<':
      return keys::page_up;
    case '>':
      return keys::page_down;
    // Every other letter, H included, maps to Home.
    default:
      return keys::home;
  }
}

// Each "n+" adds one amount line, so these give groups of ten and twelve lines, of which the
// newest four are shown first.
const std::string ten_lines = "1+2+3+4+5+6+7+8+9+10+";
const std::string twelve_lines = ten_lines + "11+12+";

TEST(TapeWindow, ScrollingOverTheGroup) {
  // A page that runs into an end still moves but beeps. With ten lines showing 7 to 10, the first
  // PgUp shows 3 to 6 and the second clamps to 1 to 4 with a beep; PgDn then gives 5 to 8 and
  // clamps back to 7 to 10 with a second beep, hence 2.
  const ScrollCase cases[] = {
      {"empty tape", "", "U", {"", "", "", ""}, 1},
      {"four lines", "1+2+3+4+", "U", {"1", "2", "3", "4"}, 1},
      {"five lines", "1+2+3+4+5+", "U", {"1", "2", "3", "4"}, 0},
      {"past the start", "1+2+3+4+5+", "UU", {"1", "2", "3", "4"}, 1},
      {"back again", "1+2+3+4+5+", "UD", {"2", "3", "4", "5"}, 0},
      {"past the newest", "1+2+3+4+5+", "UDD", {"2", "3", "4", "5"}, 1},
      {"nothing to go forward to", "1+2+3+4+5+", "D", {"2", "3", "4", "5"}, 1},
      {"six lines", "1+2+3+4+5+6+", "UUU", {"1", "2", "3", "4"}, 1},

      {"PgUp: four lines back", twelve_lines, "<", {"5", "6", "7", "8"}, 0},
      {"PgUp twice reaches the start", twelve_lines, "<<", {"1", "2", "3", "4"}, 0},
      {"PgUp at the start", twelve_lines, "<<<", {"1", "2", "3", "4"}, 1},
      {"PgUp stops at the start", ten_lines, "<<", {"1", "2", "3", "4"}, 1},
      {"PgUp with nothing before the window", "1+2+3+4+", "<", {"1", "2", "3", "4"}, 1},
      {"PgUp on an empty tape", "", "<", {"", "", "", ""}, 1},
      {"PgDn: four lines forward", twelve_lines, "<<>", {"5", "6", "7", "8"}, 0},
      {"PgDn stops at the newest", ten_lines, "<<>>", {"7", "8", "9", "10"}, 2},
      {"PgDn with nothing scrolled back", twelve_lines, ">", {"9", "10", "11", "12"}, 1},
      {"Home: back to the start", twelve_lines, "H", {"1", "2", "3", "4"}, 0},
      {"Home at the start", twelve_lines, "HH", {"1", "2", "3", "4"}, 1},
      {"Home with nothing before the window", "1+2+3+4+", "H", {"1", "2", "3", "4"}, 1},
      {"Home on an empty tape", "", "H", {"", "", "", ""}, 1},
      {"Down after Home", twelve_lines, "HD", {"2", "3", "4", "5"}, 0},
  };
  // A new Calculator per case keeps screen and tones from carrying over; SCOPED_TRACE adds the
  // case name to any failure.
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    calc.type(c.amounts);
    for (const char scroll : c.scrolls) calc.press(scroll_key(scroll));
    calc.run();
    EXPECT_EQ(window_values(calc.con.screen), c.shown);
    // The tones are compared as a vector of identical beeps, so any other tone fails too.
    EXPECT_EQ(calc.con.tones, std::vector<Tone>(c.beeps, beep));
  }
}

TEST(TapeWindow, TheReviewStaysOnUntilAnotherKey) {
  Calculator calc;
  calc.type("1+2+3+4+5+").press({keys::up, keys::down, keys::down}).run();
  // Up on five lines leaves review_line at 4 and Down moves it to 5; the last Down only beeps, so
  // the review stays open instead of going back to 0.
  EXPECT_EQ(calc.m.review_line, 5);
  // Printing leaves the view scrolled back too.
  Calculator printing;
  printing.type("1+2+3+4+5+").press(keys::up).type("p").run();
  EXPECT_EQ(printing.m.review_line, 4);
}

// Every scrolling key leaves the review open; the next other key brings back the view and acts.
TEST(TapeWindow, TheNextKeyBringsBackTheViewAndActs) {
  for (const std::string scrolls : {"UU", "<", "H", "<<>", "HD"}) {
    SCOPED_TRACE(scrolls);
    Calculator calc;
    CellScreen before;
    int review_line = 0;
    // This look is registered before any scroll key, so it captures the unscrolled window.
    calc.type(ten_lines).look([&](const CellScreen& s) { before = s; });
    for (const char scroll : scrolls) calc.press(scroll_key(scroll));
    // The act is registered after the scroll keys, so it reads review_line just before 7 is read.
    calc.act([&](Machine& m, Console&) { review_line = m.review_line; }).type("7").run();
    EXPECT_NE(review_line, 0);
    // The same window rows, one column wider on each side, so the frame is compared as well.
    const AreaImage was = before.save_area(2, 23, 4, 24);
    const AreaImage is = calc.con.screen.save_area(2, 23, 4, 24);
    EXPECT_EQ(is.characters, was.characters);
    EXPECT_EQ(is.attributes, was.attributes);
    EXPECT_EQ(calc.m.review_line, 0);
    // The 7 both closes the review and reaches the entry as a digit.
    EXPECT_EQ(entry_display(calc), "            7 ");
  }
}

TEST(TapeWindow, ScrolledLinesAreDrawnInTheWindowColours) {
  Calculator calc;
  calc.type("1+2+3+4+5+").press(keys::up).run();
  const std::uint8_t window = attribute_of(calc.m.colours.display_colour, 0);
  for (int column = 24; column <= 45; ++column) EXPECT_EQ(calc.attr(2, column), window);
  // The frame sides do not move.
  EXPECT_EQ(calc.glyph(4, 23), 180);
  EXPECT_EQ(calc.glyph(4, 46), 195);
}

// Right after a total the view goes back over the group the total closed, with its decimals.
TEST(TapeWindow, AfterATotalUpShowsTheClosedGroup) {
  Calculator calc;
  calc.type("1.5+2+3+4+T").press("y").press({keys::up, keys::up, keys::up}).run();
  EXPECT_EQ(window_values(calc.con.screen), (Rows{"1.5", "2.0", "3.0", "4.0"}));
  EXPECT_EQ(calc.con.tones, std::vector<Tone>(1, beep));
  // The group's one decimal, set by 1.5, shows the whole number 2 as 2.0.
  EXPECT_EQ(calc.text(3, 28, 18), field("2.0 "));
}

TEST(TapeWindow, OperationLinesKeepTheirOwnDecimals) {
  Calculator calc;
  calc.type("1.25+").run();
  Machine& m = calc.m;
  append_tape_line(m, 2.5, operation_codes(Operation::multiply).result, 3);
  show_new_tape_line(m, calc.con);
  for (double v : {3.0, 4.0, 5.0}) add_value(m, calc.con, v, 0);
  scroll_back(m, calc.con);
  EXPECT_EQ(calc.text(2, 24, 22), "    " + field("1.25 "));
  EXPECT_EQ(calc.text(3, 24, 22), "MU= " + field("2.500 "));
  EXPECT_EQ(calc.text(4, 24, 22), "    " + field("3.00 "));
}

// A long group scrolls to its first line, one row at a time.
TEST(TapeWindow, ScrollingBackToTheStartOfALongGroup) {
  Calculator calc;
  calc.type("9+T").press("y").type("5+" + repeated("1+", 199) + "2+");
  for (int i = 0; i < 197; ++i) calc.press(keys::up);
  calc.run();
  EXPECT_EQ(calc.m.review_line, 7);
  EXPECT_EQ(window_values(calc.con.screen), (Rows{"5", "1", "1", "1"}));
  EXPECT_TRUE(calc.con.tones.empty());
}

}  // namespace
}  // namespace quelbex::testing
