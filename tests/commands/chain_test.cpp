#include "commands/chain.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

struct Line {
  double value;
  int decimals;
};

// The three lines of a completed operation and what the entry register shows afterwards.
struct ChainCase {
  const char* keys;
  Operation op;
  Line first, second, result;
  std::string_view entry;  // 14 characters: the entry field and its sign position
  std::string_view result_label;
};

TEST(Chain, OperationsRecordTheirOperandsAndCarryTheResult) {
  const ChainCase cases[] = {
      {"6*7=", Operation::multiply, {6, 0}, {7, 0}, {42, 0}, "           42 ", "MU="},
      {"-6*7=", Operation::multiply, {-6, 0}, {7, 0}, {-42, 0}, "           42-", "MU="},
      {"15%200=", Operation::percent, {15, 0}, {200, 0}, {30, 0}, "           30 ", "% ="},
      {"10/4=", Operation::divide, {10, 0}, {4, 0}, {2.5, 1}, "          2.5 ", "DI="},
      {"1/3=", Operation::divide, {1, 0}, {3, 0}, {1.0 / 3, 6}, "     0.333333 ", "DI="},
      {"2X10=", Operation::power, {2, 0}, {10, 0}, {1024, 0}, "         1024 ", "EX="},
      {"2X3.=", Operation::power, {2, 0}, {3, 0}, {8, 0}, "            8 ", "EX="},
      // Any number to the power 0 is 1, and a negative exponent gives the reciprocal.
      {"2X0=", Operation::power, {2, 0}, {0, 0}, {1, 0}, "            1 ", "EX="},
      {"0X0=", Operation::power, {0, 0}, {0, 0}, {1, 0}, "            1 ", "EX="},
      {"2X-3=", Operation::power, {2, 0}, {-3, 0}, {0.125, 3}, "        0.125 ", "EX="},
      {"-2X3=", Operation::power, {-2, 0}, {3, 0}, {-8, 0}, "            8-", "EX="},
      {"0X5=", Operation::power, {0, 0}, {5, 0}, {0, 0}, empty_entry, "EX="},
      {"0/5=", Operation::divide, {0, 0}, {5, 0}, {0, 0}, empty_entry, "DI="},
      // Thirteen integer digits fit the entry register.
      {"1000000*1000000=",
       Operation::multiply,
       {1e6, 0},
       {1e6, 0},
       {1e12, 0},
       "1000000000000 ",
       "MU="},
      // Ten integer digits and three decimals leave no room for the point: tape only.
      {".125*9999999999=",
       Operation::multiply,
       {0.125, 3},
       {9999999999, 0},
       {1249999999.875, 3},
       empty_entry,
       "MU="},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.keys);
    Calculator calc;
    calc.type(c.keys).run();
    ASSERT_EQ(calc.m.tape_count, 3);
    const Line lines[] = {c.first, c.second, c.result};
    const OperationCodes codes = operation_codes(c.op);
    const TapeCode want_codes[] = {codes.first, codes.second, codes.result};
    for (int n = 1; n <= 3; ++n) {
      const Line& want = lines[n - 1];
      EXPECT_DOUBLE_EQ(calc.m.tape_value[n], want.value) << "line " << n;
      EXPECT_EQ(calc.m.tape_code[static_cast<std::size_t>(n)], want_codes[n - 1]) << "line " << n;
      EXPECT_EQ(calc.m.tape_decimals[static_cast<std::size_t>(n)], want.decimals) << "line " << n;
    }
    EXPECT_EQ(calc.text(5, 24, 3), c.result_label);
    EXPECT_EQ(entry_display(calc), c.entry);
    EXPECT_EQ(calc.m.pending_op, Operation::none);
    EXPECT_EQ(calc.m.subtotal, 0);  // chain operations never touch the registers
    EXPECT_EQ(calc.m.total, 0);
  }
}

TEST(Chain, TheTapeWindowShowsEachLineWithItsLabelAndDecimals) {
  Calculator calc;
  calc.type("2.5*4=").run();
  EXPECT_EQ(calc.text(3, 24, 22), "MU  " + field("2.5 "));
  EXPECT_EQ(calc.text(4, 24, 22), "MU* " + field("4 "));
  EXPECT_EQ(calc.text(5, 24, 22), "MU= " + field("10 "));
  EXPECT_EQ(calc.attr(5, 28), attribute_of(calc.m.colours.display_colour, 0));
}

TEST(Chain, ACarriedResultIsAddedLikeAKeyedNumber) {
  Calculator calc;
  calc.type("1/8=+").run();
  EXPECT_EQ(calc.m.tape_count, 4);
  EXPECT_EQ(calc.m.tape_value[4], 0.125);
  EXPECT_EQ(calc.m.total, 0.125);
  EXPECT_EQ(calc.m.running_decimals, 3);
  EXPECT_EQ(calc.text(16, 3, 18), field("0.125 "));

  Calculator negative;
  negative.type("-6*7=+").run();
  EXPECT_EQ(negative.m.total, -42);
  EXPECT_EQ(negative.text(16, 3, 18), field("42-"));
}

// A result that shows as zero at its decimals is carried as 0 is: the entry empty, with no minus
// for the next number to take on.
TEST(Chain, AResultThatShowsAsZeroLeavesTheEntryEmpty) {
  const std::pair<const char*, std::vector<std::string_view>> cases[] = {
      {"a power", {"-3X-27="}},
      {"a quotient at two decimals", {keys::f10, "2", keys::enter, "-1/300="}},
      {"a function", {"3.14159265359I"}},  // the sine of nearly pi
      {"M*", {"-.0001", keys::f1, ".0001", keys::f5}},
      {"M/", {"-.0001", keys::f1, "1000", keys::f6}},
      {"/M", {"1000", keys::f1, "-.0001", keys::f7}},
      {"hexadecimal", {"H-1/3="}},
      {"a result below 1 taken into hexadecimal", {"-1/3=H"}},
  };
  for (const auto& [what, keys] : cases) {
    SCOPED_TRACE(what);
    Calculator calc;
    std::string entry;
    add_keys(calc, keys);
    calc.look([&](const CellScreen& s) { entry = entry_display(s); }).type("5+").run();
    EXPECT_EQ(entry, empty_entry);
    EXPECT_EQ(calc.m.tape_value[calc.m.tape_count], 5);
    EXPECT_EQ(calc.m.total, 5);
  }
}

// A result carried into the entry is a finished number: the first figure keyed after it starts a
// new number, with the + sign. The result stays on the tape.
TEST(Chain, TheFirstFigureAfterAResultStartsANewNumber) {
  struct Case {
    const char* what;
    std::vector<std::string_view> keys;
    std::string_view entry;
    double added;  // by the + that follows
  };
  const Case cases[] = {
      {"=", {"7*6=5"}, "            5 ", 5},
      {"a negative result", {"-6*7=5"}, "            5 ", 5},
      {"a point", {"7*6=.5"}, "           .5 ", 0.5},
      {"a function", {"2Q3"}, "            3 ", 3},
      {"M*", {"2", keys::f1, "123400", keys::f5, "4"}, "            4 ", 4},
      {"M/", {"10", keys::f1, "4", keys::f6, "7"}, "            7 ", 7},
      {"/M", {"10", keys::f1, "5", keys::f7, "3"}, "            3 ", 3},
      {"a hexadecimal letter", {"H7*6=B"}, "            B ", 11},
      {"a hexadecimal result of ten places", {"HFFFFF*FFFFF=1"}, "            1 ", 1},
      // H and M convert the result and keep it finished.
      {"H", {"7*6=H5"}, "            5 ", 5},
      {"a hexadecimal letter after H", {"7*6=Ha"}, "            A ", 10},
      {"M", {"H7*6=M5"}, "            5 ", 5},
      {"H and M", {"7*6=HM.5"}, "           .5 ", 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Calculator calc;
    std::string entry;
    add_keys(calc, c.keys);
    calc.look([&](const CellScreen& s) { entry = entry_display(s); }).type("+").run();
    EXPECT_EQ(entry, c.entry);
    EXPECT_EQ(calc.m.tape_value[calc.m.tape_count], c.added);
    // The result line stays, and the new number is added after it.
    const auto result_line = static_cast<std::size_t>(calc.m.tape_count - 1);
    EXPECT_NE(calc.m.tape_code[result_line], TapeCode::amount);
    EXPECT_TRUE(calc.con.tones.empty());
  }
}

// The keys that take a number take a result as it stands, also after H and M.
TEST(Chain, AResultIsTakenByTheKeysThatUseANumber) {
  const std::pair<const char*, double> cases[] = {
      {"7*6=+", 42},    {"7*6=-", -42},   {"7*6=H+", 42}, {"H7*6=M+", 42},
      {"7*6=*2=+", 84}, {"7*6=HM-", -42}, {"4*4=Q+", 4},
  };
  for (const auto& [keys, added] : cases) {
    SCOPED_TRACE(keys);
    Calculator calc;
    calc.type(keys).run();
    EXPECT_EQ(calc.m.tape_value[calc.m.tape_count], added);
  }
}

TEST(Chain, WhileAnOperationWaitsOnlyItsSecondOperandCounts) {
  Calculator calc;
  calc.type("6*").type("+*/%QqXxOoIiNnRrTtSsMm");
  calc.press({keys::f1, keys::f2, keys::f3, keys::f4, keys::f5, keys::f6, keys::f7, keys::f10,
              keys::alt_c, keys::alt_f10});
  calc.type("5L7=").run();  // L clears only the second operand
  EXPECT_EQ(calc.m.tape_count, 3);
  EXPECT_EQ(calc.m.tape_value[2], 7);
  EXPECT_EQ(calc.m.tape_value[3], 42);
  EXPECT_EQ(calc.m.memory_value, 0);
  EXPECT_EQ(calc.m.colours.colour_display, 'Y');
  EXPECT_EQ(calc.m.max_decimals, 6);
}

TEST(Chain, EqualsWithNothingPendingDoesNothing) {
  Calculator calc;
  calc.type("5=").run();
  EXPECT_EQ(calc.m.tape_count, 0);
  EXPECT_EQ(entry_display(calc), "            5 ");
}

TEST(Chain, ClearingTheMachineDropsAPendingOperation) {
  Calculator calc;
  calc.type("6*").press(keys::f8).type("y7=").run();
  EXPECT_EQ(calc.m.tape_count, 0);
  EXPECT_EQ(entry_display(calc), "            7 ");
}

// Errors: the box, what stays on the tape, and an empty entry with nothing pending afterwards.
struct ErrorCase {
  const char* keys;
  std::string_view message;
  int lines;  // tape lines after the error
  bool zero_result_line;
};

TEST(Chain, RefusedOperationsExplainThemselves) {
  const ErrorCase cases[] = {
      {"2X1.5=", "      CANNOT PROCESS FRACTIONAL EXPONENT      ", 1, false},
      {"5/0=", "            CANNOT DIVIDE BY ZERO             ", 2, false},
      {"0X-2=", "            CANNOT DIVIDE BY ZERO             ", 2, false},
      {"10000000*1000000=", "         RESULT EXCEEDS MAXIMUM SIZE          ", 3, true},
      {"-1000000*1000000=", "         RESULT EXCEEDS MAXIMUM SIZE          ", 3, true},
      {"999999999999*999999999999=", "         RESULT EXCEEDS MAXIMUM SIZE          ", 3, true},
      // A power beyond any double, and one with an exponent that no loop could count through.
      {"10X999=", "         RESULT EXCEEDS MAXIMUM SIZE          ", 3, true},
      {"1.000001X999999999999=", "         RESULT EXCEEDS MAXIMUM SIZE          ", 3, true},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.keys);
    Calculator calc;
    std::string shown;
    calc.type(c.keys).look([&](const CellScreen& s) { shown = error_box_row(s, 13); }).type("x");
    calc.type("7").run();
    EXPECT_EQ(shown, c.message);
    ASSERT_EQ(calc.m.tape_count, c.lines);
    if (c.zero_result_line) {
      EXPECT_EQ(calc.m.tape_value[3], 0);
      EXPECT_EQ(calc.m.tape_decimals[3], 0);
    }
    // The key that closed the box did nothing else; the next digit starts a fresh entry.
    EXPECT_EQ(calc.m.pending_op, Operation::none);
    EXPECT_EQ(entry_display(calc), "            7 ");
    EXPECT_EQ(calc.m.subtotal, 0);
  }
}

TEST(Chain, PowersOfHugeExponentsReturnAtOnce) {
  const std::pair<const char*, double> cases[] = {
      {"-1X999999999999=", -1},
      {"-1X999999999998=", 1},
      {".5X999999999999=", 0},
      {"2X-999999999999=", 0},
  };
  for (const auto& [keys, result] : cases) {
    SCOPED_TRACE(keys);
    Calculator calc;
    calc.type(keys).run();
    ASSERT_EQ(calc.m.tape_count, 3);
    EXPECT_EQ(calc.m.tape_value[3], result);
  }
}

TEST(Chain, AnOperationStartsOnlyWithRoomForAllItsLines) {
  Calculator room;
  room.type(repeated("1+", 994)).type("2*3=").run();
  EXPECT_EQ(room.m.tape_count, 997);
  EXPECT_EQ(room.m.tape_value[997], 6);

  Calculator full;
  std::string box;
  full.type(repeated("1+", 995)).type("2*");
  full.look([&](const CellScreen& s) { box = s.text(13, 10, 31); }).press(keys::up).run();
  EXPECT_EQ(box, " MAXIMUM TAPE ENTRIES REACHED  ");
  EXPECT_EQ(full.m.tape_count, 995);
  EXPECT_EQ(full.m.pending_op, Operation::none);
  EXPECT_EQ(entry_display(full), "            2 ");  // the entry is unchanged
}

}  // namespace
}  // namespace quelbex::testing
