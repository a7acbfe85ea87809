#include "engine/tape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/machine.h"
#include "engine/operations.h"
#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

TEST(TapeStore, EachKindOfLineHasItsLabel) {
  EXPECT_EQ(tape_line_text(TapeCode::amount), "   ");
  EXPECT_EQ(tape_line_text(TapeCode::subtotal), "SUB");
  EXPECT_EQ(tape_line_text(TapeCode::total), "TOT");
  EXPECT_EQ(tape_line_text(TapeCode::reference), "#  ");
  EXPECT_EQ(tape_line_text(TapeCode::grand_total), "GT ");
  // References and grand totals are never part of a group's sums, nor of its decimals.
  EXPECT_FALSE(lines_up_on_group_decimals(TapeCode::reference));
  EXPECT_FALSE(lines_up_on_group_decimals(TapeCode::grand_total));
  // A code that no line has.
  EXPECT_EQ(tape_line_text(TapeCode{'L'}), "   ");
  EXPECT_EQ(tape_line_text(TapeCode{}), "   ");

  // Every line of every operation shows its own label: a code shared with another kind of line
  // would show that line's label (V and U share only their TX and TAX lines). Only the
  // operations with a keyed second operand wait for it; tax works out its TAX line itself.
  struct Labels {
    Operation op;
    std::string_view first, second, result;
    bool waits;
  };
  const Labels cases[] = {
      {Operation::multiply, "MU ", "MU*", "MU=", true},
      {Operation::divide, "DI ", "DI/", "DI=", true},
      {Operation::power, "EX ", "EX*", "EX=", true},
      {Operation::percent, "%  ", "%OF", "% =", true},
      {Operation::square_root, "SQ ", "   ", "SQ=", false},
      {Operation::cosine, "CO ", "   ", "CO=", false},
      {Operation::sine, "SI ", "   ", "SI=", false},
      {Operation::tangent, "TN ", "   ", "TN=", false},
      {Operation::arctangent, "AR ", "   ", "AR=", false},
      {Operation::tax_plus, "TX ", "TAX", "TX+", false},
      {Operation::tax_minus, "TX ", "TAX", "TX-", false},
  };
  for (const Labels& c : cases) {
    SCOPED_TRACE(c.result);
    const OperationCodes codes = operation_codes(c.op);
    EXPECT_EQ(tape_line_text(codes.first), c.first);
    EXPECT_EQ(tape_line_text(codes.second), c.second);
    EXPECT_EQ(tape_line_text(codes.result), c.result);
    EXPECT_EQ(waits_for_second_operand(c.op), c.waits);
    EXPECT_FALSE(lines_up_on_group_decimals(codes.first));
    EXPECT_FALSE(lines_up_on_group_decimals(codes.result));
  }
  EXPECT_FALSE(waits_for_second_operand(Operation::none));
}

TEST(TapeStore, AppendingKeepsWhatEachKindOfLineNeeds) {
  Machine m;
  m.tape_decimals[1] = 7;  // left over from before a reset
  m.group_decimals[1] = 1;
  const TapeCode product = operation_codes(Operation::multiply).result;
  append_tape_line(m, 1.5, TapeCode::amount, 9);
  m.group_decimals[1] = 2;
  append_tape_line(m, 1.5, TapeCode::subtotal, 9);
  append_tape_line(m, 0.125, product, 3);
  append_tape_line(m, 1.5, TapeCode::total, 9);

  EXPECT_EQ(tape_codes(m),
            (std::vector{TapeCode::amount, TapeCode::subtotal, product, TapeCode::total}));
  EXPECT_EQ(m.tape_value[3], 0.125);
  // Amounts, sub-totals and totals line up on the group; operation lines keep their own.
  EXPECT_EQ(line_decimals(m, 1, 1), 2);
  EXPECT_EQ(line_decimals(m, 2, 1), 2);
  EXPECT_EQ(line_decimals(m, 3, 1), 3);
  EXPECT_EQ(line_decimals(m, 4, 1), 2);
  // Each line also keeps the decimals it was made with.
  EXPECT_EQ((std::vector<int>{m.tape_decimals.begin() + 1, m.tape_decimals.begin() + 5}),
            (std::vector<int>{1, 2, 3, 2}));
}

// Each line belongs to the group that its TOT line closes, the TOT line included; lines after the
// last TOT line to the open group. So a line shows its own group's decimals wherever it is seen.
TEST(TapeStore, TheGroupOfEachLine) {
  Calculator calc;
  calc.type("1.5+2+T").press("y").type("3+S4+T").press("y").type("5+").run();
  const Machine& m = calc.m;
  // 1.5, 2, SUB, TOT | 3, SUB, 4, SUB, TOT | 5
  std::vector<int> groups;
  for (int line = 1; line <= m.tape_count; ++line) groups.push_back(group_of_line(m, line));
  EXPECT_EQ(groups, (std::vector{1, 1, 1, 1, 5, 5, 5, 5, 5, 10}));
  EXPECT_EQ(line_decimals(m, 4), 1);
  EXPECT_EQ(line_decimals(m, 9), 0);
}

TEST(TapeStore, NothingIsWrittenPastTheLastLine) {
  Machine m;
  for (int i = 0; i < tape_capacity + 5; ++i) append_tape_line(m, i, TapeCode::amount, 1);
  EXPECT_EQ(m.tape_count, tape_capacity);
  EXPECT_EQ(m.tape_value[tape_capacity], tape_capacity - 1);
}

TEST(TapeStore, ClosingAGroupAfterLineOneThousand) {
  Machine m;
  m.tape_count = tape_capacity;
  m.group_start = 990;
  m.running_decimals = 4;
  m.running_digits = 6;
  m.group_decimals[tape_capacity + 1] = 9;
  close_total_group(m, m.tape_count);
  EXPECT_EQ(m.group_start, tape_capacity + 1);
  EXPECT_EQ(m.group_decimals[tape_capacity + 1], 0);
  EXPECT_EQ(m.previous_group_start, 990);
  EXPECT_EQ(m.previous_running_digits, 6);
  EXPECT_EQ(m.running_decimals, 0);
  EXPECT_EQ(m.running_digits, 0);
}

TEST(TapeStore, AResetEmptiesTheTape) {
  Calculator calc;
  calc.type("1.5+S2+T").press("y").type("3*4=").press(keys::f8).press("y").type("4+").run();
  EXPECT_EQ(calc.m.tape_count, 1);
  EXPECT_TRUE(std::all_of(calc.m.tape_code.begin(), calc.m.tape_code.end(),
                          [](TapeCode code) { return code == TapeCode::amount; }));
  EXPECT_EQ(calc.m.group_start, 1);
  EXPECT_EQ(calc.m.running_decimals, 0);
  EXPECT_EQ(calc.m.subtotal_count, 0);
  EXPECT_EQ(line_decimals(calc.m, 1, 1), 0);
}

}  // namespace
}  // namespace quelbex::testing
