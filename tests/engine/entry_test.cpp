#include "engine/entry.h"

#include <gtest/gtest.h>

#include <string>

#include "app/key_loop.h"
#include "screen/entry_field.h"
#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

// Starts the calculator, leaves the total group and the pending operation as earlier keys would
// have, then keys the script.
void key_after(Calculator& calc, std::string_view keys, int running_decimals, int running_digits,
               Operation pending_op = Operation::none) {
  calc.run();
  calc.m.program_ended = false;
  calc.m.running_decimals = running_decimals;
  calc.m.running_digits = running_digits;
  calc.m.pending_op = pending_op;
  calc.type(keys);
  key_loop(calc.m, calc.con);
}

struct Keyed {
  std::string keys;
  std::string shown;  // row 7, columns 30-43
  std::size_t tones;
};

TEST(EntryRegister, KeysBuildTheNumberFromTheRight) {
  const Keyed cases[] = {
      {"12", "           12 ", 0},
      {"1.5", "          1.5 ", 0},
      {".5", "           .5 ", 0},
      {"5.", "           5. ", 0},
      {"007", "          007 ", 0},
      // A second point sounds the tone and is not shown.
      {"1..2", "          1.2 ", 1},
      // Twelve digits fill the field without a point; the point still fits, then nothing.
      {"123456789012", " 123456789012 ", 0},
      {"1234567890123", " 123456789012 ", 1},
      {"123456789012.", "123456789012. ", 0},
      {"123456789012.34", "123456789012. ", 2},
      {"1.23456789012", "1.23456789012 ", 0},
      {"1.234567890123.", "1.23456789012 ", 2},
      // "L" empties the register; keying starts afresh.
      {"12.5L", "            0 ", 0},
      {"12L3", "            3 ", 0},
      // Letters mean nothing outside hexadecimal mode.
      {"1abcdef", "            1 ", 0},
  };
  for (const Keyed& c : cases) {
    SCOPED_TRACE(c.keys);
    Calculator calc;
    calc.type(c.keys).run();
    EXPECT_EQ(entry_display(calc), c.shown);
    const std::string kept = c.shown.substr(0, 13);
    EXPECT_EQ(calc.m.entry_text, kept == "            0" ? std::string(13, ' ') : kept);
    EXPECT_EQ(calc.con.tones.size(), c.tones);
    for (const Tone& tone : calc.con.tones) EXPECT_EQ(tone, (Tone{600, 0.3}));
  }
}

TEST(EntryRegister, CountsKeysBeforeAndAfterThePoint) {
  Calculator calc;
  calc.type("007.250").run();
  EXPECT_EQ(calc.m.entry_int_digits, 3);
  EXPECT_EQ(calc.m.entry_decimals, 3);
  EXPECT_EQ(calc.m.entry_has_point, 1);
  EXPECT_DOUBLE_EQ(entry_value(calc.m), 7.25);
}

TEST(EntryRegister, ClearEntryRemovesTheSignAndKeepsThePendingOperation) {
  Calculator calc;
  calc.run();
  // As after "-" on an empty entry during a multiplication.
  calc.m.entry_sign = -1;
  calc.con.move_cursor(7, 43);
  calc.con.print_text("-");
  key_after(calc, "12.5L", 0, 0, Operation::multiply);
  EXPECT_EQ(entry_display(calc), "            0 ");
  EXPECT_EQ(calc.m.entry_sign, 1);
  EXPECT_EQ(calc.m.entry_has_point, 0);
  EXPECT_EQ(calc.m.entry_int_digits, 0);
  EXPECT_EQ(calc.m.entry_decimals, 0);
  EXPECT_EQ(calc.m.pending_op, Operation::multiply);
}

TEST(EntryRegister, FinishOperationEndsThePendingOperationToo) {
  Calculator calc;
  key_after(calc, "42", 0, 0, Operation::divide);
  finish_operation(calc.m, calc.con);
  EXPECT_EQ(calc.m.pending_op, Operation::none);
  EXPECT_EQ(calc.m.entry_text, std::string(13, ' '));
  EXPECT_EQ(entry_display(calc), empty_entry);
}

// A digit that would not fit the totals at the group's decimals opens the error box, which
// empties the register.
struct SizeCase {
  std::string keys;
  int running_decimals;
  int running_digits;
  Operation pending_op;
  bool refused;
};

TEST(EntryRegister, DigitsMustFitTheTotalGroup) {
  const SizeCase cases[] = {
      {"11111111111", 2, 0, Operation::none, false},
      {"111111111111", 2, 0, Operation::none, true},
      {"1111111111", 3, 0, Operation::none, false},
      {"11111111111", 3, 0, Operation::none, true},
      {"12345678.5", 6, 0, Operation::none, false},
      {"123456789", 6, 0, Operation::none, true},
      {"123", 12, 0, Operation::none, false},
      {"1234", 12, 0, Operation::none, true},
      {"111111111111", 0, 13, Operation::none, false},
      // A total of 12 integer digits leaves no room for a decimal.
      {"1.", 0, 12, Operation::none, false},
      {"1.5", 0, 12, Operation::none, true},
      {"1.5", 0, 11, Operation::none, false},
      // A second operand is held only to the length of the field.
      {"111111111111", 12, 13, Operation::multiply, false},
      {"1.23456789012", 12, 13, Operation::power, false},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.keys + " at " + std::to_string(c.running_decimals) + " decimals");
    Calculator calc;
    // A key after the digits closes the error box, if one opened; otherwise it does nothing.
    key_after(calc, c.keys + "z", c.running_decimals, c.running_digits, c.pending_op);
    if (c.refused) {
      EXPECT_EQ(entry_display(calc), empty_entry);
      EXPECT_EQ(calc.m.entry_int_digits + calc.m.entry_decimals + calc.m.entry_has_point, 0);
      EXPECT_EQ(calc.con.tones.size(), 1u);  // the error box's
      EXPECT_EQ(calc.m.pending_op, Operation::none);
    } else {
      EXPECT_EQ(entry_display(calc), std::string(13 - c.keys.size(), ' ') + c.keys + " ");
      EXPECT_EQ(calc.con.tones.size(), 0u);
      EXPECT_EQ(calc.m.pending_op, c.pending_op);
    }
  }
}

struct ValueCase {
  std::string text;
  int sign;
  int hex_mode;
  double value;
};

TEST(EntryRegister, ValueOfTheRegister) {
  const ValueCase cases[] = {
      {"", 1, 0, 0},
      {".", 1, 0, 0},
      {"5.", 1, 0, 5},
      {".5", 1, 0, 0.5},
      {"123.25", -1, 0, -123.25},
      {"123456789012.", 1, 0, 123456789012.0},
      {"0.1", 1, 0, 0.1},
      {"FF", 1, 1, 255},
      {"FFFFFFFFFF", -1, 1, -1099511627775.0},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.text);
    Machine m;
    m.entry_text = std::string(13 - c.text.size(), ' ') + c.text;
    m.entry_sign = c.sign;
    m.hex_mode = c.hex_mode;
    EXPECT_EQ(entry_value(m), c.value);
  }
}

}  // namespace
}  // namespace quelbex::testing
