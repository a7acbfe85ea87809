/*
 * Tests the memory keys F1 to F8 through the Calculator harness: each case types keys, runs them,
 * then checks screen cells and machine fields such as the tape, the total and the memory. A fresh
 * Calculator per case keeps state from carrying over.
 */
#include "commands/memory.h"

#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

TEST(Memory, EnterStoresTheEntryWithItsDecimals) {
  // Each pair is a typed entry and the memory field it leaves: a minus shows after the figures, an
  // empty entry stores 0, and H first switches to hexadecimal.
  const std::pair<const char*, std::string_view> cases[] = {
      {"12.5", "12.5 "}, {"-4", "4-"}, {"", "0 "}, {"HA", "A "}};
  for (const auto& [typed, shown] : cases) {
    SCOPED_TRACE(typed);
    Calculator calc;
    calc.type("7").press(keys::f1);  // a first store, replaced by the second
    calc.type(typed).press(keys::f1).run();
    EXPECT_EQ(calc.text(21, 3, 18), field(shown));
    EXPECT_EQ(entry_display(calc), empty_entry);
    // Storing adds no tape line.
    EXPECT_EQ(calc.m.tape_count, 0);
  }
}

// F2 to F4 add one line like +; the memory stays as it was.
struct AddCase {
  const char* memory;
  const char* entry;
  std::string_view key;
  // The single tape line's value, which also becomes the total.
  double added;
  std::string_view shown;
};

TEST(Memory, PlusMinusAndMinusMemoryAddOneLine) {
  // F3 gives memory minus entry (10 - 3 = 7) and F4 entry minus memory (3 - 10 = -7, shown "7-");
  // an empty entry with F2 adds the memory alone.
  const AddCase cases[] = {
      {"12.5", "2", keys::f2, 14.5, "14.5 "},
      {"10", "3", keys::f3, 7, "7 "},
      {"10", "3", keys::f4, -7, "7-"},
      {"10", "", keys::f2, 10, "10 "},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(key_name(c.key));
    Calculator calc;
    calc.type(c.memory).press(keys::f1).type(c.entry).press(c.key).run();
    // Asserted so the line read below exists; tape lines are numbered from 1.
    ASSERT_EQ(calc.m.tape_count, 1);
    EXPECT_EQ(calc.m.tape_value[1], c.added);
    EXPECT_EQ(calc.m.tape_code[1], TapeCode::amount);
    EXPECT_EQ(calc.m.total, c.added);
    EXPECT_EQ(calc.text(5, 28, 18), field(c.shown));
    EXPECT_EQ(calc.text(16, 3, 18), field(c.shown));
    // The memory still equals the number typed before F1.
    EXPECT_EQ(calc.m.memory_value, std::stod(c.memory));
  }
}

// F5 to F7 record a multiplication or a division.
struct OperationCase {
  std::string_view key;
  double first, second, result;
  std::string_view labels[3];
  std::string_view entry;
};

TEST(Memory, TimesAndDivideRecordAChainOperation) {
  // F5 is entry times memory, F6 memory over entry (10 / 4), and F7 entry over memory (4 / 10).
  const OperationCase cases[] = {
      {keys::f5, 3, 4, 12, {"MU ", "MU*", "MU="}, "           12 "},
      {keys::f6, 10, 4, 2.5, {"DI ", "DI/", "DI="}, "          2.5 "},
      {keys::f7, 4, 10, 0.4, {"DI ", "DI/", "DI="}, "          0.4 "},
  };
  for (const OperationCase& c : cases) {
    SCOPED_TRACE(key_name(c.key));
    const bool times = c.key == keys::f5;
    Calculator calc;
    calc.type(times ? "4" : "10").press(keys::f1);
    calc.type(times ? "3" : "4").press(c.key).run();
    ASSERT_EQ(calc.m.tape_count, 3);
    const double values[] = {c.first, c.second, c.result};
    for (int n = 1; n <= 3; ++n) {
      EXPECT_EQ(calc.m.tape_value[n], values[n - 1]);
      // Tape line n is drawn on screen row n + 2, with its code at column 24.
      EXPECT_EQ(calc.text(n + 2, 24, 3), c.labels[n - 1]);
    }
    EXPECT_EQ(entry_display(calc), c.entry);
    // Operation lines leave the total at 0.
    EXPECT_EQ(calc.m.total, 0);
  }
}

TEST(Memory, DividingByAnEmptyEntryOrMemoryIsRefused) {
  // M/ with an empty entry, /M with an empty memory.
  for (const std::string_view key : {keys::f6, keys::f7}) {
    SCOPED_TRACE(key_name(key));
    const bool over_entry = key == keys::f6;
    Calculator calc;
    std::string shown;
    // The empty operand is the divisor: the entry for F6 and the memory for F7.
    calc.type(over_entry ? "10" : "").press(keys::f1).type(over_entry ? "" : "4").press(key);
    // The message is captured before x closes it.
    calc.look([&](const CellScreen& s) { shown = s.text(13, 10, 46); }).type("x").run();
    EXPECT_EQ(shown, "            CANNOT DIVIDE BY ZERO             ");
    EXPECT_EQ(calc.m.tape_count, 2);
    EXPECT_EQ(calc.m.pending_op, Operation::none);
  }
}

TEST(Memory, OperationKeysNeedRoomForThreeLines) {
  for (const std::string_view key : {keys::f5, keys::f6, keys::f7}) {
    SCOPED_TRACE(key_name(key));
    Calculator calc;
    std::string box;
    // With 995 lines, the three-line operation is refused.
    calc.type("2").press(keys::f1).type(repeated("1+", 995)).type("3").press(key);
    calc.look([&](const CellScreen& s) { box = s.text(13, 10, 31); }).press(keys::up);
    calc.press(keys::f2).run();  // F2 still adds memory and entry below 998 lines
    EXPECT_EQ(box, " MAXIMUM TAPE ENTRIES REACHED  ");
    EXPECT_EQ(calc.m.tape_count, 996);
    EXPECT_EQ(calc.m.tape_value[996], 5);
    EXPECT_EQ(calc.m.memory_value, 2);
  }
}

TEST(Memory, AClearEmptiesTheMemory) {
  Calculator calc;
  // F8 asks for confirmation and y clears. F2 then adds the cleared memory with an empty entry,
  // writing a 0 line.
  calc.type("5").press(keys::f1).press(keys::f8).type("y").press(keys::f2).run();
  EXPECT_EQ(calc.m.memory_value, 0);
  EXPECT_EQ(calc.text(21, 3, 18), field("0 "));
  EXPECT_EQ(calc.m.tape_value[1], 0);
}

}  // namespace
}  // namespace quelbex::testing
