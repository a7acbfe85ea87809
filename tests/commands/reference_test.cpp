#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/tape.h"
#include "tests/support/harness.h"
#include "tests/support/tape_lines.h"

namespace quelbex::testing {
namespace {

constexpr TapeCode reference = TapeCode::reference;

struct ReferenceCase {
  const char* name;
  std::string keys;   // the last key is #
  double value;       // of the reference line, the newest
  int decimals;       // its own
  std::string shown;  // in the value field of row 5
  double total;       // what the registers hold: the amounts alone
};

// # writes the entry as it was keyed, with its own decimals and sign and no thousands separators,
// adds it to nothing, and empties the entry.
TEST(ReferenceLine, KeepsTheNumberAsKeyed) {
  const ReferenceCase cases[] = {
      {"a whole number", "1001#", 1001, 0, "1001 ", 0},
      {"a date", "20261213#", 20261213, 0, "20261213 ", 0},
      {"an invoice number with decimals and a minus", "-10231.50#", -10231.5, 2, "10231.50-", 0},
      {"decimals as keyed", "12.50#", 12.5, 2, "12.50 ", 0},
      {"a minus keyed first", "-7#", -7, 0, "7-", 0},
      {"a lone point is 0", ".#", 0, 0, "0 ", 0},
      {"a minus and a lone point leave no sign", "-.#", 0, 0, "0 ", 0},
      // Not the group's decimals, and not added.
      {"amid amounts with more decimals", "1.25+3#", 3, 0, "3 ", 1.25},
      {"more decimals than the group's", "2+3.125#", 3.125, 3, "3.125 ", 2},
      {"a result carried into the entry", "2*3=#", 6, 0, "6 ", 0},
  };
  for (const ReferenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    calc.type("7").press(keys::f1).type(c.keys).run();
    const Machine& m = calc.m;
    const int line = m.tape_count;
    EXPECT_EQ(m.tape_code[line], reference);
    EXPECT_EQ(m.tape_value[line], c.value);
    EXPECT_EQ(std::signbit(m.tape_value[line]), c.value < 0);  // no zero with a sign
    EXPECT_EQ(line_decimals(m, line, m.group_start), c.decimals);
    EXPECT_EQ(calc.text(5, 24, 22), "#   " + field(c.shown));
    EXPECT_EQ(m.total, c.total);
    EXPECT_EQ(m.subtotal, c.total);
    EXPECT_EQ(m.memory_value, 7);
    EXPECT_EQ(entry_display(calc), empty_entry);
    EXPECT_EQ(m.entry_sign, 1);
    EXPECT_EQ(m.pending_op, Operation::none);
    EXPECT_TRUE(calc.con.tones.empty());
  }
}

struct RefusedCase {
  const char* name;
  std::string keys;   // the last key is #
  std::string entry;  // the entry display afterwards, unchanged by #
};

// Nothing keyed, or an operation waiting for its second operand: the beep, and nothing changes.
TEST(ReferenceLine, RefusedWithABeep) {
  const RefusedCase cases[] = {
      {"nothing keyed", "5+#", empty_entry},
      {"a minus alone", "5+-#", "            0-"},
      {"an operation waits", "5*#", empty_entry},
      {"an operation waits for the number keyed", "5*3#", "            3 "},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    CellScreen before;
    const std::string keys = c.keys.substr(0, c.keys.size() - 1);
    calc.type(keys).look([&](const CellScreen& s) { before = s; }).type("#").run();
    EXPECT_EQ(calc.con.tones, std::vector<Tone>(1, beep));
    EXPECT_TRUE(same_screen(calc.con.screen, before));
    EXPECT_EQ(entry_display(calc), c.entry);
  }
  // The operation still waits for its second operand.
  Calculator calc;
  calc.type("5*3#=").run();
  EXPECT_EQ(calc.text(5, 24, 22), "MU= " + field("15 "));
}

TEST(ReferenceLine, HexadecimalMode) {
  Calculator calc;
  calc.type("HFF#").run();
  EXPECT_EQ(calc.m.tape_code[1], reference);
  EXPECT_EQ(calc.m.tape_value[1], 255);
  EXPECT_EQ(calc.m.tape_decimals[1], 0);
  EXPECT_EQ(calc.text(5, 24, 4), "#   ");
  EXPECT_EQ(calc.text(5, 28, 18), field("FF "));
  EXPECT_EQ(calc.m.total, 0);
}

// Like +, # first blanks the group that a total left in the window.
TEST(ReferenceLine, AfterATotalTheClosedGroupLeavesTheWindow) {
  Calculator calc;
  calc.type("5+Ty42#").run();
  for (int row = 2; row <= 4; ++row) EXPECT_EQ(calc.text(row, 24, 22), blank_row) << row;
  EXPECT_EQ(calc.text(5, 24, 22), "#   " + field("42 "));
  EXPECT_EQ(calc.m.total_taken, 0);
}

// On paper and in the journal the line reads "#", in the usual layout, no blank lines around it,
// its digits together while an amount's are grouped.
TEST(ReferenceLine, PrintedAndJournaled) {
  Calculator calc;
  calc.type("10231#1234.5+-3.25#P").run();
  EXPECT_EQ(calc.con.printer_port.bytes,
            printed("#  ", "10231 ") + printed("   ", "1,234.5 ") + printed("#  ", "3.25-"));
  EXPECT_EQ(calc.con.journal_port.text,
            line("#  ", "10231 ") + line("   ", "1,234.5 ") + line("#  ", "3.25-"));
}

// F9 stops on a reference line: the new number replaces it with its own decimals and sign, the
// journal says so, and no sum changes.
TEST(ReferenceLine, TheEditorChangesItAndNothingElse) {
  Calculator calc;
  calc.type("1001#5+2.5+").press({keys::f9, keys::up}).type("7.125-").press(keys::esc).run();
  const Machine& m = calc.m;
  EXPECT_EQ(m.tape_value[1], -7.125);
  EXPECT_EQ(m.tape_decimals[1], 3);
  EXPECT_EQ(m.tape_code[1], reference);
  EXPECT_EQ(m.total, 7.5);
  EXPECT_EQ(m.subtotal, 7.5);
  EXPECT_EQ(m.running_decimals, 1);
  EXPECT_EQ(calc.text(3, 24, 22), "#   " + field("7.125-"));
  EXPECT_EQ(calc.text(4, 24, 22), "    " + field("5.0 "));
  EXPECT_TRUE(calc.con.tones.empty());
  EXPECT_EQ(calc.con.journal_port.text, line("#  ", "1001 ") + line("   ", "5 ") +
                                            line("   ", "2.5 ") +
                                            "CHG               7.125-  line 1, was 1001\n");
}

struct CorrectionCase {
  const char* name;
  std::vector<std::string> edit;  // after F9, whose bar holds the reference
  double value;                   // of the reference afterwards
  std::string shown;              // its value field on the window after Esc
  std::string change;             // the journal's CHG line
};

// Add mode's cents are for amounts: a corrected reference takes the number as keyed, and shows
// it with the decimals it was keyed with, its digits together. An amount still takes cents.
TEST(ReferenceLine, ACorrectionInAddModeTakesTheNumberAsKeyed) {
  const CorrectionCase cases[] = {
      {"digits alone", {"777+"}, 777, "777 ", "CHG                 777   line 1, was 555\n"},
      {"a point keyed", {"7.5+"}, 7.5, "7.5 ", "CHG                 7.5   line 1, was 555\n"},
      {"a date",
       {"20261213-"},
       -20261213,
       "20261213-",
       "CHG            20261213-  line 1, was 555\n"},
  };
  for (const CorrectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    calc.type("A555#100+").press(keys::f9);
    add_keys(calc, c.edit);
    calc.press(keys::esc).run();
    const Machine& m = calc.m;
    EXPECT_EQ(m.tape_value[1], c.value);
    EXPECT_EQ(calc.text(4, 24, 22), "#   " + field(c.shown));
    EXPECT_EQ(calc.text(5, 24, 22), "    " + field("1.00 "));
    EXPECT_EQ(m.total, 1);
    EXPECT_TRUE(calc.con.journal_port.text.ends_with(c.change)) << calc.con.journal_port.text;
    EXPECT_TRUE(calc.con.tones.empty());
  }

  Calculator amount;
  amount.type("A555#100+").press({keys::f9, keys::down}).type("250+").press(keys::esc).run();
  EXPECT_EQ(amount.m.tape_value[2], 2.5);
  EXPECT_EQ(amount.text(5, 24, 22), "    " + field("2.50 "));
}

// The bar shows the reference line with its label and its own decimals while it is changed.
TEST(ReferenceLine, TheBarShowsItsLabel) {
  Calculator calc;
  std::string bar;
  calc.type("12#5.25+").press(keys::f9).type("3+");
  calc.look([&](const CellScreen& s) { bar = s.text(4, 24, 22); });
  calc.press(keys::esc).run();
  EXPECT_EQ(bar, "#   " + field("3 "));
}

}  // namespace
}  // namespace quelbex::testing
