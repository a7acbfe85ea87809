/*
 * These tests type keys into a fresh Calculator, run it, and then check the machine's tape and
 * registers and the screen text at a given row, column and width. S adds a subtotal line to the
 * tape and zeroes the subtotal register, while the total keeps running. T shows a Y/N question
 * first. Only a yes records a subtotal line and a total line, zeroes both registers and opens a
 * new group. Each test builds its own Calculator, so no state passes from one test to the next.
 */
#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

// The field text of a zero, used wherever a register or subtotal is expected to show nothing.
const std::string zero_text = field("0 ");
constexpr TapeCode amount = TapeCode::amount;
constexpr TapeCode subtotal = TapeCode::subtotal;
constexpr TapeCode total = TapeCode::total;

// Even with no amounts, S adds a tape line. Slot 1 holds a subtotal of 0, and it is counted as the
// first subtotal line.
TEST(Totals, SubtotalOnAnEmptyTape) {
  Calculator calc;
  calc.type("s").run();
  EXPECT_EQ(calc.m.tape_count, 1);
  EXPECT_EQ(calc.m.tape_code[1], subtotal);
  EXPECT_EQ(calc.m.tape_value[1], 0);
  EXPECT_EQ(calc.m.subtotal_count, 1);
  EXPECT_EQ(calc.m.subtotal_lines[1], 1);
  EXPECT_EQ(calc.text(5, 24, 22), "SUB " + zero_text);
}

TEST(Totals, SubtotalRecordsAndZeroesTheRegister) {
  Calculator calc;
  calc.type("1.5+2+S4+").run();
  EXPECT_EQ(tape_codes(calc.m), (std::vector{amount, amount, subtotal, amount}));
  EXPECT_EQ(calc.m.tape_value[3], 3.5);
  EXPECT_EQ(calc.text(4, 24, 22), "SUB " + field("3.5 "));
  // Four shows as 4.0 because the group already holds an amount with one decimal.
  EXPECT_EQ(calc.text(11, 3, 18), field("4.0 "));
  EXPECT_EQ(calc.text(16, 3, 18), field("7.5 "));
  EXPECT_EQ(calc.m.subtotal, 4);
  EXPECT_EQ(calc.m.total, 7.5);
}

TEST(Totals, TotalClosesTheGroup) {
  Calculator calc;
  std::string question;
  // look takes the screen while the question is up, before the y is typed, so row 13 is read from
  // that moment.
  calc.type("1.5+2+T").look([&](const CellScreen& s) { question = s.text(13, 10, 34); });
  calc.type("y").run();
  EXPECT_EQ(question, " SURE YOU WISH TO TOTAL (Y/N)?  N ");
  const Machine& m = calc.m;
  // A confirmed T adds two lines: a subtotal of the open 3.5, then the total 3.5.
  EXPECT_EQ(tape_codes(m), (std::vector{amount, amount, subtotal, total}));
  EXPECT_EQ(m.tape_value[3], 3.5);
  EXPECT_EQ(m.tape_value[4], 3.5);
  EXPECT_EQ(calc.text(4, 24, 22), "SUB " + field("3.5 "));
  EXPECT_EQ(calc.text(5, 24, 22), "TOT " + field("3.5 "));
  EXPECT_EQ(calc.text(11, 3, 18), zero_text);
  EXPECT_EQ(calc.text(16, 3, 18), zero_text);
  EXPECT_EQ(m.subtotal, 0);
  EXPECT_EQ(m.total, 0);
  EXPECT_EQ(m.group_start, 5);
  EXPECT_EQ(m.previous_group_start, 1);
  EXPECT_EQ(m.group_decimals[1], 1);
  EXPECT_EQ(m.group_decimals[5], 0);
  EXPECT_EQ(m.running_decimals, 0);
  EXPECT_EQ(m.running_digits, 0);
  EXPECT_EQ(m.previous_running_digits, 1);
  EXPECT_EQ(m.total_taken, 1);
  EXPECT_EQ(entry_display(calc), empty_entry);
}

TEST(Totals, TheNextGroupStartsWithNoDecimals) {
  Calculator calc;
  // After the total, the 3 blanks the tape window, so only the new amount shows, on row 5. The new
  // group has no decimals, so it prints as 3, not 3.0.
  calc.type("1.5+2+T").press("y").type("3+").run();
  EXPECT_EQ(calc.text(2, 24, 22), blank_row);
  EXPECT_EQ(calc.text(3, 24, 22), blank_row);
  EXPECT_EQ(calc.text(4, 24, 22), blank_row);
  EXPECT_EQ(calc.text(5, 24, 22), "    " + field("3 "));
  EXPECT_EQ(calc.text(16, 3, 18), field("3 "));
}

TEST(Totals, TotalAfterASubtotalRecordsAnotherSubtotalOfZero) {
  Calculator calc;
  // S has already zeroed the subtotal, so T's subtotal line holds 0 while its total line still
  // holds 1. That second subtotal sits at slot 3.
  calc.type("1+ST").press("y").run();
  EXPECT_EQ(tape_codes(calc.m), (std::vector{amount, subtotal, subtotal, total}));
  EXPECT_EQ(calc.m.tape_value[3], 0);
  EXPECT_EQ(calc.m.tape_value[4], 1);
  EXPECT_EQ(calc.m.subtotal_count, 2);
  EXPECT_EQ(calc.m.subtotal_lines[2], 3);
}

TEST(Totals, ATotalNotConfirmedChangesNothing) {
  // n, N and Enter each refuse the total. Nothing is added to the tape, and row 5 still shows the
  // last amount.
  for (const std::string_view answer :
       {std::string_view("n"), std::string_view("N"), keys::enter}) {
    Calculator calc;
    calc.type("1+2+T").press(answer).run();
    EXPECT_EQ(calc.m.tape_count, 2);
    EXPECT_EQ(calc.m.total, 3);
    EXPECT_EQ(calc.m.total_taken, 0);
    EXPECT_EQ(calc.text(5, 24, 22), "    " + field("2 "));
  }
}

// One key pressed after a confirmed total: whether it blanks the window (which sets total_taken
// back to 0), the tape line count that follows, and the entry display expected.
struct AfterTotalCase {
  std::string_view key;
  bool blanks_window;
  int lines;
  std::string entry;
};

// The first ordinary key after a total blanks the tape window; S and T then do nothing more.
TEST(Totals, TheFirstKeyAfterATotal) {
  const AfterTotalCase cases[] = {
      {"5", true, 4, "            5 "},       {"T", true, 4, "            0 "},
      {"t", true, 4, "            0 "},       {"S", true, 4, "            0 "},
      {"+", true, 5, "            0 "},       {keys::f1, false, 4, "            0 "},
      {"L", false, 4, "            0 "},      {"m", false, 4, "            0 "},
      {keys::up, false, 4, "            0 "}, {keys::page_up, false, 4, "            0 "},
  };
  for (const AfterTotalCase& c : cases) {
    SCOPED_TRACE(c.key);
    Calculator calc;
    calc.type("1+2+T").press("y").press(c.key).run();
    EXPECT_EQ(calc.m.tape_count, c.lines);
    EXPECT_EQ(calc.m.total_taken, c.blanks_window ? 0 : 1);
    EXPECT_EQ(entry_display(calc), c.entry);
    // The four rows are checked only when no line was added, because + writes its 0 amount to row
    // 5.
    if (c.blanks_window && c.lines == 4) {
      for (int row = 2; row <= 5; ++row) EXPECT_EQ(calc.text(row, 24, 22), blank_row);
    }
    if (!c.blanks_window) {
      EXPECT_NE(calc.text(5, 24, 22), blank_row);
    }
  }
}

}  // namespace
}  // namespace quelbex::testing
