/*
 * Checks the square root, cosine, sine, arctangent and tangent keys end to end by typing keys into
 * a `Calculator` and reading its machine state and screen cells afterwards. One table of cases
 * checks the two tape lines each function writes and the entry it leaves. The other tests cover a
 * refused negative square root, a very large tangent, and the tape guard that needs room for both
 * lines.
 */
#include "commands/functions.h"

#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

// A function writes its operand and its result, and carries the result into the entry.
struct FunctionCase {
  const char* keys;
  // Label and operand as the tape window shows them, the amount in the same form `field` pads.
  std::string_view operand_label, operand;  // tape window row 4
  std::string_view result_label, result;    // row 5
  std::string_view entry;                   // row 7, columns 30 to 43
};

TEST(Functions, RecordTheOperandAndCarryTheResult) {
  const FunctionCase cases[] = {
      {"16Q", "SQ ", "16 ", "SQ=", "4 ", "            4 "},
      {"2Q", "SQ ", "2 ", "SQ=", "1.414214 ", "     1.414214 "},
      {"Q", "SQ ", "0 ", "SQ=", "0 ", "            0 "},
      {"O", "CO ", "0 ", "CO=", "1 ", "            1 "},
      {"i", "SI ", "0 ", "SI=", "0 ", "            0 "},
      {"1I", "SI ", "1 ", "SI=", "0.841471 ", "     0.841471 "},
      {"30I", "SI ", "30 ", "SI=", "0.988032-", "     0.988032-"},
      {"1R", "AR ", "1 ", "AR=", "0.785398 ", "     0.785398 "},
      {"-1R", "AR ", "1-", "AR=", "0.785398-", "     0.785398-"},
      {"1N", "TN ", "1 ", "TN=", "1.557408 ", "     1.557408 "},
      {"H10Q", "SQ ", "10 ", "SQ=", "4 ", "            4 "},
  };
  // A fresh `Calculator` per case keeps one case's tape and mode from leaking into the next.
  for (const FunctionCase& c : cases) {
    SCOPED_TRACE(c.keys);
    Calculator calc;
    calc.type(c.keys).run();
    // The two lines are the operand line and the result line; in the "30I" case the result
    // 0.988032- shows the operand is taken in radians.
    EXPECT_EQ(calc.m.tape_count, 2);
    EXPECT_EQ(calc.text(4, 24, 22), std::string(c.operand_label) + " " + field(c.operand));
    EXPECT_EQ(calc.text(5, 24, 22), std::string(c.result_label) + " " + field(c.result));
    EXPECT_EQ(entry_display(calc), c.entry);
    EXPECT_EQ(calc.m.pending_op, Operation::none);
  }
}

// The error box comes up before any tape line is written, and "x" closes it.
TEST(Functions, ANegativeSquareRootIsRefusedBeforeAnythingIsWritten) {
  for (const char* keys : {"-Q", "-4Q", "-6*7=Q"}) {
    SCOPED_TRACE(keys);
    Calculator calc;
    std::string shown;
    calc.type(keys).look([&](const CellScreen& s) { shown = error_box_row(s, 13); }).type("x");
    calc.run();
    EXPECT_EQ(shown, " CANNOT FIND SQUARE ROOT OF A NEGATIVE NUMBER ");
    // For "-6*7=Q" the three lines are the ones the multiplication already wrote; the refused Q
    // adds none, and the other cases leave the tape empty.
    EXPECT_EQ(calc.m.tape_count, keys[1] == '6' ? 3 : 0);
    EXPECT_EQ(entry_display(calc), empty_entry);
  }
}

TEST(Functions, ATangentNearAQuarterTurnIsLargeButRecorded) {
  // Twelve integer digits leave room for three decimals on the tape, and none for the point in
  // the entry register.
  Calculator calc;
  // 1.57079632679 lies just under a quarter turn, so its tangent, 204223803255.973, has twelve
  // integer digits.
  calc.type("1.57079632679N").run();
  ASSERT_EQ(calc.m.tape_count, 2);
  EXPECT_EQ(calc.m.tape_decimals[2], 3);
  EXPECT_EQ(calc.text(5, 28, 18), field("204223803255.973 "));
  EXPECT_EQ(entry_display(calc), empty_entry);
}

TEST(Functions, NeedRoomForTwoLinesAndLeaveNothingPending) {
  for (const char* key : {"Q", "O", "I", "N", "R"}) {
    SCOPED_TRACE(key);
    Calculator calc;
    std::string box;
    // 995 "1+" pairs leave 995 lines, and a function needs two more, so its key meets the
    // tape-full box; up closes the box, and "+" then adds one line for 996.
    calc.type(repeated("1+", 995)).type(key);
    calc.look([&](const CellScreen& s) { box = s.text(13, 10, 31); }).press(keys::up);
    calc.type("+").run();
    EXPECT_EQ(box, " MAXIMUM TAPE ENTRIES REACHED  ");
    EXPECT_EQ(calc.m.tape_count, 996);
    EXPECT_EQ(calc.m.pending_op, Operation::none);
  }
}

}  // namespace
}  // namespace quelbex::testing
