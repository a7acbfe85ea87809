#include "engine/tape.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/machine.h"
#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

TEST(TapeStore, LabelsOfTheOperationCodes) {
  const std::pair<char, std::string_view> cases[] = {
      {' ', "   "}, {'S', "SUB"}, {'T', "TOT"}, {'A', "MU "},  {'B', "MU*"}, {'C', "MU="},
      {'D', "DI "}, {'E', "DI/"}, {'F', "DI="}, {'I', "EX "},  {'J', "EX*"}, {'K', "EX="},
      {'X', "%  "}, {'Y', "%OF"}, {'Z', "% ="}, {'G', "SQ "},  {'H', "SQ="}, {'N', "CO "},
      {'O', "CO="}, {'P', "SI "}, {'Q', "SI="}, {'R', "TN "},  {'U', "TN="}, {'V', "AR "},
      {'W', "AR="}, {'L', "   "}, {'s', "   "}, {'\0', "   "},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(tape_line_text(code), text) << code;
}

TEST(TapeStore, AppendingKeepsWhatEachKindOfLineNeeds) {
  Machine m;
  m.tape_decimals[1] = 7;  // left over from before a reset
  m.group_decimals[1] = 1;
  append_tape_line(m, 1.5, ' ', 9);
  m.group_decimals[1] = 2;
  append_tape_line(m, 1.5, 'S', 9);
  append_tape_line(m, 0.125, 'C', 3);
  append_tape_line(m, 1.5, 'T', 9);

  EXPECT_EQ(m.tape_count, 4);
  EXPECT_EQ(m.tape_code.substr(1, 4), " SCT");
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

TEST(TapeStore, NothingIsWrittenPastTheLastLine) {
  Machine m;
  for (int i = 0; i < tape_capacity + 5; ++i) append_tape_line(m, i, 'A', 1);
  EXPECT_EQ(m.tape_count, tape_capacity);
  EXPECT_EQ(m.tape_value[tape_capacity], tape_capacity - 1);
  EXPECT_EQ(m.tape_code.size(), static_cast<std::size_t>(tape_capacity + 1));
}

TEST(TapeStore, ClosingAGroupAfterLineOneThousand) {
  Machine m;
  m.tape_count = tape_capacity;
  m.group_start = 990;
  m.running_decimals = 4;
  m.running_digits = 6;
  m.group_decimals[tape_capacity + 1] = 9;
  close_total_group(m);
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
  EXPECT_EQ(calc.m.tape_code, std::string(tape_capacity + 1, ' '));
  EXPECT_EQ(calc.m.group_start, 1);
  EXPECT_EQ(calc.m.running_decimals, 0);
  EXPECT_EQ(calc.m.subtotal_count, 0);
  EXPECT_EQ(line_decimals(calc.m, 1, 1), 0);
}

}  // namespace
}  // namespace quelbex::testing
