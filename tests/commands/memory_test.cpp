#include "commands/memory.h"

#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

TEST(Memory, EnterStoresTheEntryWithItsDecimals) {
  const std::pair<const char*, std::string_view> cases[] = {
      {"12.5", "12.5 "}, {"-4", "4-"}, {"", "0 "}, {"HA", "A "}};
  for (const auto& [keys, shown] : cases) {
    SCOPED_TRACE(keys);
    Calculator calc;
    calc.type("7").press(f_key(1));  // a first store, replaced by the second
    calc.type(keys).press(f_key(1)).run();
    EXPECT_EQ(calc.text(21, 3, 18), field(shown));
    EXPECT_EQ(entry_display(calc), empty_entry);
    EXPECT_EQ(calc.m.tape_count, 0);
  }
}

// F2 to F4 add one line like +; the memory stays as it was.
struct AddCase {
  const char* memory;
  const char* entry;
  int key;
  double added;
  std::string_view shown;
};

TEST(Memory, PlusMinusAndMinusMemoryAddOneLine) {
  const AddCase cases[] = {
      {"12.5", "2", 2, 14.5, "14.5 "},
      {"10", "3", 3, 7, "7 "},
      {"10", "3", 4, -7, "7-"},
      {"10", "", 2, 10, "10 "},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.key);
    Calculator calc;
    calc.type(c.memory).press(f_key(1)).type(c.entry).press(f_key(c.key)).run();
    ASSERT_EQ(calc.m.tape_count, 1);
    EXPECT_EQ(calc.m.tape_value[1], c.added);
    EXPECT_EQ(calc.m.tape_code[1], ' ');
    EXPECT_EQ(calc.m.total, c.added);
    EXPECT_EQ(calc.text(5, 28, 18), field(c.shown));
    EXPECT_EQ(calc.text(16, 3, 18), field(c.shown));
    EXPECT_EQ(calc.m.memory_value, std::stod(c.memory));
  }
}

// F5 to F7 record a multiplication or a division.
struct OperationCase {
  int key;
  double first, second, result;
  std::string_view labels[3];
  std::string_view entry;
};

TEST(Memory, TimesAndDivideRecordAChainOperation) {
  const OperationCase cases[] = {
      {5, 3, 4, 12, {"MU ", "MU*", "MU="}, "           12 "},
      {6, 10, 4, 2.5, {"DI ", "DI/", "DI="}, "          2.5 "},
      {7, 4, 10, 0.4, {"DI ", "DI/", "DI="}, "          0.4 "},
  };
  for (const OperationCase& c : cases) {
    SCOPED_TRACE(c.key);
    Calculator calc;
    calc.type(c.key == 5 ? "4" : "10").press(f_key(1));
    calc.type(c.key == 5 ? "3" : "4").press(f_key(c.key)).run();
    ASSERT_EQ(calc.m.tape_count, 3);
    const double values[] = {c.first, c.second, c.result};
    for (int n = 1; n <= 3; ++n) {
      EXPECT_EQ(calc.m.tape_value[n], values[n - 1]);
      EXPECT_EQ(calc.text(n + 2, 24, 3), c.labels[n - 1]);
    }
    EXPECT_EQ(entry_display(calc), c.entry);
    EXPECT_EQ(calc.m.total, 0);
  }
}

TEST(Memory, DividingByAnEmptyEntryOrMemoryIsRefused) {
  // M/ with an empty entry, /M with an empty memory.
  for (int key : {6, 7}) {
    SCOPED_TRACE(key);
    Calculator calc;
    std::string shown;
    calc.type(key == 6 ? "10" : "").press(f_key(1)).type(key == 6 ? "" : "4").press(f_key(key));
    calc.look([&](const CellScreen& s) { shown = s.text(13, 10, 46); }).type("x").run();
    EXPECT_EQ(shown, "            CANNOT DIVIDE BY ZERO             ");
    EXPECT_EQ(calc.m.tape_count, 2);
    EXPECT_EQ(calc.m.pending_op, op_none);
  }
}

TEST(Memory, OperationKeysNeedRoomForThreeLines) {
  for (int key : {5, 6, 7}) {
    SCOPED_TRACE(key);
    Calculator calc;
    std::string box;
    calc.type("2").press(f_key(1)).type(repeated("1+", 995)).type("3").press(f_key(key));
    calc.look([&](const CellScreen& s) { box = s.text(13, 10, 31); }).press(up_key());
    calc.press(f_key(2)).run();  // F2 still adds memory and entry below 998 lines
    EXPECT_EQ(box, " MAXIMUM TAPE ENTRIES REACHED  ");
    EXPECT_EQ(calc.m.tape_count, 996);
    EXPECT_EQ(calc.m.tape_value[996], 5);
    EXPECT_EQ(calc.m.memory_value, 2);
  }
}

TEST(Memory, AClearEmptiesTheMemory) {
  Calculator calc;
  calc.type("5").press(f_key(1)).press(f_key(8)).type("y").press(f_key(2)).run();
  EXPECT_EQ(calc.m.memory_value, 0);
  EXPECT_EQ(calc.text(21, 3, 18), field("0 "));
  EXPECT_EQ(calc.m.tape_value[1], 0);
}

}  // namespace
}  // namespace quelbex::testing
