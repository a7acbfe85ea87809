#include "commands/adding.h"

#include <gtest/gtest.h>

#include "engine/tape.h"
#include "screen/tape_window.h"
#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

TEST(Adding, MoreDecimalsRedrawTheGroupsLinesInView) {
  Calculator calc;
  calc.type("5+2.25+").run();
  EXPECT_EQ(calc.text(4, 28, 18), field("5.00 "));
  EXPECT_EQ(calc.text(5, 28, 18), field("2.25 "));
  EXPECT_EQ(calc.text(11, 3, 18), field("7.25 "));
  EXPECT_EQ(calc.text(16, 3, 18), field("7.25 "));
  EXPECT_EQ(calc.text(5, 24, 4), "    ");  // an add line has no label
  EXPECT_EQ(calc.m.running_decimals, 2);
  EXPECT_EQ(calc.m.group_decimals[1], 2);
  EXPECT_EQ(calc.attr(5, 28), attribute_of(calc.m.colours.display_colour, 0));
  EXPECT_EQ(calc.attr(11, 3), attribute_of(0, calc.m.colours.display_colour));
}

TEST(Adding, FewerDecimalsFollowTheGroup) {
  Calculator calc;
  calc.type("1.125+2+S").run();
  EXPECT_EQ(calc.text(3, 28, 18), field("1.125 "));
  EXPECT_EQ(calc.text(4, 28, 18), field("2.000 "));
  EXPECT_EQ(calc.text(5, 24, 22), "SUB " + field("3.125 "));
}

struct SignCase {
  const char* keys;
  double added;
  std::string_view shown;
};

TEST(Adding, PlusAndMinusWithTheEntrySign) {
  const SignCase cases[] = {
      {"3+", 3, "3 "},    {"-3+", -3, "3-"}, {"-3-", 3, "3 "},
      {"--3+", -3, "3-"}, {"3-", -3, "3-"},  {"+", 0, "0 "},
  };
  for (const SignCase& c : cases) {
    SCOPED_TRACE(c.keys);
    Calculator calc;
    calc.type(c.keys).run();
    ASSERT_EQ(calc.m.tape_count, 1);
    EXPECT_EQ(calc.m.tape_value[1], c.added);
    EXPECT_EQ(calc.m.tape_code[1], TapeCode::amount);
    EXPECT_EQ(calc.m.total, c.added);
    EXPECT_EQ(calc.m.subtotal, c.added);
    EXPECT_EQ(calc.text(5, 28, 18), field(c.shown));
    // The entry is empty and positive again.
    EXPECT_EQ(calc.m.entry_sign, 1);
    EXPECT_EQ(entry_display(calc), empty_entry);
  }
}

TEST(Adding, MinusOnAnEmptyEntryOnlyMarksTheNextEntry) {
  Calculator calc;
  calc.type("-").run();
  EXPECT_EQ(calc.m.tape_count, 0);
  EXPECT_EQ(calc.m.entry_sign, -1);
  EXPECT_EQ(calc.text(7, 43, 1), "-");
}

struct OverflowCase {
  std::string keys;
  int lines;
  double total;
};

TEST(Adding, ATotalThatWouldNotFitIsRefused) {
  // Twelve nines ten times and a nine more: 9,999,999,999,999.
  const std::string largest = repeated("999999999999+", 10) + "9+";
  const OverflowCase cases[] = {
      // At 0 decimals the total may reach 13 integer digits, not 14.
      {largest + "1+", 11, 9999999999999},
      {largest + "-1+1+1+", 13, 9999999999999},
      {repeated("999999999999-", 10) + "9-" + "1-", 11, -9999999999999},
      // At 2 decimals, 11.
      {"99999999999+.01+1+", 2, 99999999999.01},
  };
  for (const OverflowCase& c : cases) {
    SCOPED_TRACE(c.keys);
    Calculator calc;
    std::string message;
    calc.type(c.keys).look([&](const CellScreen& s) { message = error_box_row(s, 13); }).type("9");
    calc.run();
    EXPECT_EQ(message, "          MAXIMUM TOTAL SIZE EXCEEDED         ");
    EXPECT_EQ(calc.m.tape_count, c.lines);
    EXPECT_DOUBLE_EQ(calc.m.total, c.total);
    EXPECT_DOUBLE_EQ(calc.m.subtotal, c.total);
    EXPECT_EQ(calc.m.overflow_total_flag, 0);
    // The key that closed the box did nothing else; the entry is empty and positive.
    EXPECT_EQ(calc.m.entry_text, std::string(13, ' '));
    EXPECT_EQ(calc.m.entry_sign, 1);
    EXPECT_EQ(error_box_row(calc.con.screen, 13).find("MAXIMUM"), std::string::npos);
  }
}

TEST(Adding, ARefusedTotalLeavesTheWindowAndDisplays) {
  const std::string largest = repeated("999999999999+", 10) + "9+";
  Calculator calc;
  CellScreen before;
  calc.type(largest).look([&](const CellScreen& s) { before = s; }).type("1+").type("9").run();
  for (int row = 1; row <= 25; ++row) {
    if (row == 7) continue;  // the entry display shows the key that closed the box
    EXPECT_EQ(calc.con.screen.text(row, 1, 80), before.text(row, 1, 80)) << "row " << row;
  }
  EXPECT_EQ(calc.text(5, 28, 18), field("9 "));
  EXPECT_EQ(calc.text(16, 3, 18), field("9,999,999,999,999 "));
}

// A sum between -1 and 0 counts one integer digit, as its whole part -1 has.
TEST(Adding, SmallNegativeSums) {
  Calculator calc;
  calc.type("-.5+").run();
  EXPECT_EQ(calc.m.running_digits, 1);
  EXPECT_EQ(calc.text(16, 3, 18), field("0.5-"));
}

// Operation lines keep their own decimals, and lines of an earlier group are blanked, when the
// decimals of the group grow.
TEST(Adding, TheRedrawLeavesOperationLinesAndBlanksEarlierGroups) {
  Calculator calc;
  calc.type("7+T").press("y").run();  // lines 1-3; the next group starts at 4
  Machine& m = calc.m;
  MemoryConsole& con = calc.con;
  append_tape_line(m, 2.5, operation_codes(Operation::multiply).result, 3);
  show_new_tape_line(m, con);
  ASSERT_EQ(calc.text(5, 24, 22), "MU= " + field("2.500 "));
  ASSERT_EQ(calc.text(4, 24, 3), "TOT");

  add_value(m, con, 1.25, 2);
  EXPECT_EQ(calc.text(2, 24, 22), blank_row);  // SUB of the closed group
  EXPECT_EQ(calc.text(3, 24, 22), blank_row);  // TOT of the closed group
  EXPECT_EQ(calc.text(4, 24, 22), "MU= " + field("2.500 "));
  EXPECT_EQ(calc.text(5, 24, 22), "    " + field("1.25 "));
  EXPECT_EQ(m.group_decimals[4], 2);
  EXPECT_EQ(m.group_decimals[1], 0);
}

}  // namespace
}  // namespace quelbex::testing
