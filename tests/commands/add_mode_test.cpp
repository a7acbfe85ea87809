#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/tape.h"
#include "tests/support/harness.h"
#include "tests/support/tape_lines.h"

namespace quelbex::testing {
namespace {

std::uint8_t label_colours(const Machine& m) {
  return attribute_of(0, m.colours.display_colour);
}

// Keys typed in add mode, and the last line they leave on the tape.
struct AddedCase {
  std::vector<std::string_view> keys;
  double added;
  std::string_view shown;  // the line in the tape window, at the group's decimals
};

TEST(AddMode, AFigureKeyedWithoutAPointIsAddedInCents) {
  const AddedCase cases[] = {
      {{"1234+"}, 12.34, "12.34 "},
      {{"5+"}, 0.05, "0.05 "},
      {{"5-"}, -0.05, "0.05-"},
      {{"-1234+"}, -12.34, "12.34-"},
      {{"999999999999+"}, 9999999999.99, "9,999,999,999.99 "},
      // M+, M- and -M take the entry in cents, at the larger of 2 and the memory's decimals.
      {{"1.5", keys::f1, "1234", keys::f2}, 13.84, "13.84 "},
      {{"1.5", keys::f1, "1234", keys::f3}, -10.84, "10.84-"},
      {{"1.5", keys::f1, "1234", keys::f4}, 10.84, "10.84 "},
      {{"1.125", keys::f1, "5", keys::f2}, 1.175, "1.175 "},
      // A keyed point wins.
      {{"12.5+"}, 12.5, "12.5 "},
      {{"7.+"}, 7, "7 "},
      {{"1.5", keys::f1, "7.", keys::f2}, 8.5, "8.5 "},
      // Taken as they are: an empty entry, a carried result, a number brought back from
      // hexadecimal, and one switched to hexadecimal and back.
      {{"+"}, 0, "0 "},
      {{keys::f2}, 0, "0 "},
      {{"7*6=+"}, 42, "42 "},
      {{"144Q+"}, 12, "12 "},
      {{"H1F", "M+"}, 31, "31 "},
      {{"1234HM+"}, 1234, "1,234 "},
  };
  for (const AddedCase& c : cases) {
    SCOPED_TRACE(c.keys.back());
    Calculator calc;
    calc.type("A");
    add_keys(calc, c.keys);
    calc.run();
    const Machine& m = calc.m;
    ASSERT_GE(m.tape_count, 1);
    EXPECT_EQ(m.tape_code[m.tape_count], TapeCode::amount);
    EXPECT_DOUBLE_EQ(m.tape_value[m.tape_count], c.added);
    EXPECT_DOUBLE_EQ(m.total, c.added);
    EXPECT_EQ(calc.text(5, 28, 18), field(c.shown));
    EXPECT_EQ(entry_display(calc), empty_entry);
  }
}

TEST(AddMode, TheEntryShowsTheDigitsAsKeyedAndTheTapeTheValueAdded) {
  Calculator calc;
  std::string keyed;
  calc.type("A1234").look([&](const CellScreen& s) { keyed = entry_display(s); });
  calc.type("+5+S").run();
  EXPECT_EQ(keyed, "         1234 ");
  EXPECT_EQ(calc.text(3, 24, 22), "    " + field("12.34 "));
  EXPECT_EQ(calc.text(4, 24, 22), "    " + field("0.05 "));
  EXPECT_EQ(calc.text(5, 24, 22), "SUB " + field("12.39 "));
  EXPECT_EQ(calc.text(16, 3, 18), field("12.39 "));  // the total; S emptied the sub-total
  // The journal and the printout show the value added, as for any add line.
  const std::string journal = line("   ", "12.34 ") + line("   ", "0.05 ");
  EXPECT_EQ(calc.con.journal_port.text.substr(0, journal.size()), journal);
  EXPECT_EQ(printout_of("A1234+5+"), printed("   ", "12.34 ") + printed("   ", "0.05 "));
}

// Keys typed in add mode that multiply, divide, take a function or fill the memory: every
// number is taken as keyed.
struct KeyedCase {
  std::vector<std::string_view> keys;
  std::vector<double> tape;
  double memory;
};

TEST(AddMode, OperationsFunctionsAndTheMemoryTakeTheNumberAsKeyed) {
  const KeyedCase cases[] = {
      {{"12*3="}, {12, 3, 36}, 0},
      {{"12/4", keys::enter}, {12, 4, 3}, 0},
      {{"50%20="}, {50, 20, 10}, 0},
      {{"2X10="}, {2, 10, 1024}, 0},
      {{"144Q"}, {144, 12}, 0},
      {{"0O"}, {0, 1}, 0},
      {{"0I"}, {0, 0}, 0},
      {{"0N"}, {0, 0}, 0},
      {{"0R"}, {0, 0}, 0},
      {{"1234", keys::f1}, {}, 1234},
      {{"2", keys::f1, "3", keys::f5}, {3, 2, 6}, 2},
      {{"2", keys::f1, "8", keys::f6}, {2, 8, 0.25}, 2},
      {{"2", keys::f1, "8", keys::f7}, {8, 2, 4}, 2},
      // A result carried on is added as it is.
      {{"12*3=+"}, {12, 3, 36, 36}, 0},
  };
  for (const KeyedCase& c : cases) {
    SCOPED_TRACE(c.keys.back());
    Calculator calc;
    calc.type("A");
    add_keys(calc, c.keys);
    calc.run();
    const Machine& m = calc.m;
    EXPECT_EQ(
        std::vector<double>(m.tape_value.begin() + 1, m.tape_value.begin() + 1 + m.tape_count),
        c.tape);
    EXPECT_EQ(m.memory_value, c.memory);
  }
}

TEST(AddMode, TheSizeCheckOfTheTotalsTakesTheValueAdded) {
  // 100 is 1.00 in add mode: a total of 12 integer digits does not fit at 2 decimals.
  Calculator calc;
  std::string message;
  calc.type("99999999999+A100+").look([&](const CellScreen& s) { message = error_box_row(s, 13); });
  calc.type(" ").run();
  EXPECT_EQ(message, "          MAXIMUM TOTAL SIZE EXCEEDED         ");
  EXPECT_EQ(calc.m.tape_count, 1);
  EXPECT_EQ(calc.m.total, 99999999999);
}

// A figure keyed before the adding key: is it refused as too large for the total group, and
// what total is shown once the adding key has been pressed (it closes the box of a refused one)?
struct SizeCase {
  std::string before;
  std::string figure;
  bool refused;
  std::string total;  // row 16
  std::string_view adding_key = "+";
};

TEST(AddMode, AFigureInCentsIsCheckedAsTheAmountItAdds) {
  const SizeCase cases[] = {
      {"A", "123456789012", false, "1,234,567,890.12 "},
      {"A100+", "123456789012", false, "1,234,567,891.12 "},
      {"A100+", "123456789012", false, "1,234,567,891.12 ", keys::f2},
      {"100+A", "123456789012", false, "1,234,567,990.12 "},
      // Without add mode the figure is checked as keyed: 12 integer digits fit at 0 decimals, not
      // at 1.
      {"100+", "123456789012", false, "123,456,789,112 "},
      {"1.5+", "123456789012", true, "1.5 "},
      {"1.5+A", "123456789012", false, "1,234,567,891.62 "},
      // A point keyed after the digits: the figure is as keyed, and is checked as it stands.
      {"1.5+A", "12345678901.", false, "12,345,678,902.5 "},
      {"1.5+A", "123456789012.", true, "1.5 "},
      // At 4 decimals 9 integer digits fit: 11 digits in cents, 9 keyed without add mode.
      {"1.0005+A", "12345678901", false, "123,456,790.0105 "},
      {"1.0005+A", "123456789012", true, "1.0005 "},
      {"1.0005+", "123456789", false, "123,456,790.0005 "},
      {"1.0005+", "1234567890", true, "1.0005 "},
      // Cents bring 2 decimals, at which a total of 13 integer digits does not fit.
      {"999999999999+999999999999+", "5", false, "2,000,000,000,003 "},
      {"999999999999+999999999999+A", "5", true, "1,999,999,999,998 "},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.before + c.figure);
    Calculator calc;
    std::string message;
    calc.type(c.before).type(c.figure);
    calc.look([&](const CellScreen& s) { message = error_box_row(s, 13); });
    calc.press(c.adding_key).run();
    EXPECT_EQ(message == "          MAXIMUM ENTRY SIZE EXCEEDED         ", c.refused) << message;
    EXPECT_EQ(calc.text(16, 3, 18), field(c.total));
    EXPECT_EQ(entry_display(calc), empty_entry);
  }
}

TEST(AddMode, APastedFigureIsCheckedAsWritten) {
  // At 1 decimal 12 integer digits do not fit: the twelfth pasted digit opens the box and stops
  // the paste. Eleven fit, and are added as written.
  Calculator refused;
  std::string message;
  refused.type("A1.5+").paste("123456789012\n");
  refused.look([&](const CellScreen& s) { message = error_box_row(s, 13); }).type("z").run();
  EXPECT_EQ(message, "          MAXIMUM ENTRY SIZE EXCEEDED         ");
  EXPECT_EQ(refused.m.tape_count, 1);

  Calculator taken;
  taken.type("A1.5+").paste("12345678901\n").run();
  EXPECT_EQ(taken.text(16, 3, 18), field("12,345,678,902.5 "));
}

TEST(AddMode, APastedFigureIsAddedAsWritten) {
  Calculator calc;
  calc.type("A").paste("1234\n-5\n").type("1234+").run();
  ASSERT_EQ(calc.m.tape_count, 3);
  EXPECT_EQ(calc.m.tape_value[1], 1234);
  EXPECT_EQ(calc.m.tape_value[2], -5);
  EXPECT_DOUBLE_EQ(calc.m.tape_value[3], 12.34);  // keyed again, in cents
}

TEST(AddMode, ALetterSwitchesItAndTheLabelShowsIt) {
  Calculator calc;
  std::vector<std::string> labels;
  std::vector<std::uint8_t> colours;
  const auto seen = [&](const CellScreen& s) {
    labels.push_back(s.text(7, 24, 4));
    colours.push_back(s.cell(7, 24).attr);
    colours.push_back(s.cell(7, 27).attr);
  };
  // Hexadecimal mode shows its own label; A is then a digit, and M brings " ADD" back.
  calc.type("A").look(seen).type("a").look(seen).type("a").look(seen);
  calc.type("H").look(seen).type("A").look(seen).type("M").look(seen).type("L").run();
  const Machine& m = calc.m;
  EXPECT_EQ(labels, (std::vector<std::string>{" ADD", "    ", " ADD", " HEX", " HEX", " ADD"}));
  const std::uint8_t label = label_colours(m);
  const std::uint8_t blank = attribute_of(m.colours.display_colour, 0);
  EXPECT_EQ(colours, (std::vector<std::uint8_t>{label, label, blank, blank, label, label, label,
                                                label, label, label, label, label}));
  EXPECT_TRUE(m.add_mode);
  EXPECT_TRUE(calc.con.tones.empty());
}

TEST(AddMode, InHexadecimalModeTheLetterIsADigit) {
  Calculator calc;
  std::string entry;
  calc.type("HA").look([&](const CellScreen& s) { entry = entry_display(s); }).type("M").run();
  EXPECT_EQ(entry, "            A ");
  EXPECT_EQ(entry_display(calc), "           10 ");
  EXPECT_FALSE(calc.m.add_mode);
  EXPECT_EQ(calc.text(7, 24, 4), "    ");
}

// A is a mode key like H: taken with an operation pending, on a nearly full tape and after a
// total, which stays in view.
struct ModeKeyCase {
  std::string before;
  std::string after;  // typed once add mode is on
  int lines;
  std::string last_row;  // row 5 of the tape window
};

TEST(AddMode, TheLetterIsTakenWhereverAModeKeyIs) {
  const ModeKeyCase cases[] = {
      {"12*", "3=", 3, "MU= " + field("36 ")},
      {repeated("1+", 998), "", 998, "    " + field("1 ")},
      {"5+7+Ty", "", 4, "TOT " + field("12 ")},
      {"5+7+Ty", "1234+", 5, "    " + field("12.34 ")},
  };
  for (const ModeKeyCase& c : cases) {
    SCOPED_TRACE(c.before + c.after);
    Calculator calc;
    calc.type(c.before).type("A").type(c.after).run();
    EXPECT_TRUE(calc.m.add_mode);
    EXPECT_EQ(calc.text(7, 24, 4), " ADD");
    EXPECT_EQ(calc.m.tape_count, c.lines);
    EXPECT_EQ(calc.text(5, 24, 22), c.last_row);
    // No box waits: the key loop has the cursor on the entry.
    EXPECT_EQ(calc.con.screen.cursor_row(), 7);
    EXPECT_EQ(calc.con.screen.cursor_column(), 42);
    EXPECT_TRUE(calc.con.tones.empty());
  }
}

TEST(AddMode, ClearingTheMachineAndChangingColoursKeepIt) {
  Calculator cleared;
  cleared.type("A5+").press(keys::f8).type("y1234+").run();
  EXPECT_TRUE(cleared.m.add_mode);
  EXPECT_EQ(cleared.text(7, 24, 4), " ADD");
  EXPECT_DOUBLE_EQ(cleared.m.tape_value[1], 12.34);

  // Light red outlines and light green keys: the new face shows the label in its colours.
  Calculator coloured;
  coloured.type("A").press(keys::alt_c).type("lj1234+").run();
  EXPECT_TRUE(coloured.m.add_mode);
  EXPECT_EQ(coloured.text(7, 24, 4), " ADD");
  EXPECT_EQ(coloured.attr(7, 24), attribute_of(0, 10));
  EXPECT_DOUBLE_EQ(coloured.m.tape_value[1], 12.34);
}

TEST(AddMode, TheProgramMayStartWithIt) {
  Calculator calc;
  calc.m.add_mode = true;  // as --add-mode sets it
  std::string label;
  calc.look([&](const CellScreen& s) { label = s.text(7, 24, 4); }).type("1234+").run();
  EXPECT_EQ(label, " ADD");
  EXPECT_EQ(calc.attr(7, 24), label_colours(calc.m));
  EXPECT_DOUBLE_EQ(calc.m.tape_value[1], 12.34);
}

// A correction in the tape editor: the bar holds the second of three lines.
struct EditCase {
  std::string_view keyed;
  double value;
  std::string_view bar;
  double total;
};

TEST(AddMode, TheEditorTakesANewNumberAsPlusWould) {
  const EditCase cases[] = {
      {"2500", 25, "25.00 ", 65},
      {"5", 0.05, "0.05 ", 40.05},
      {"12.5", 12.5, "12.5 ", 52.5},
      {"7.", 7, "7 ", 47},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.keyed);
    Calculator calc;
    std::string keyed;
    calc.type("10+20+30+A").press(keys::f9).type(c.keyed);
    calc.look([&](const CellScreen& s) { keyed = entry_display(s); });
    calc.type("+").run();
    EXPECT_EQ(keyed.substr(0, 13), std::string(13 - c.keyed.size(), ' ') + std::string(c.keyed));
    EXPECT_DOUBLE_EQ(calc.m.tape_value[2], c.value);
    EXPECT_EQ(calc.text(4, 24, 22), "    " + field(c.bar));
    EXPECT_DOUBLE_EQ(calc.m.total, c.total);
  }
}

// The editor checks a new number as the amount it puts on the line. The bar holds 2 of 1.5, 2
// and 3; at 1 decimal 12 integer digits do not fit.
struct EditSizeCase {
  std::string_view keyed;
  std::string message;  // row 17 of the edit box, blank when none
  std::string total;
};

TEST(AddMode, TheEditorChecksANewNumberAsTheAmountItPuts) {
  const std::string refused = "             ENTRY EXCEEDS MAXIMUM              ";
  const std::string none(48, ' ');
  const EditSizeCase cases[] = {
      {"123456789012", none, "1,234,567,894.62 "},
      {"12345678901.", none, "12,345,678,905.5 "},
      {"123456789012.", refused, "6.5 "},
  };
  for (const EditSizeCase& c : cases) {
    SCOPED_TRACE(c.keyed);
    Calculator calc;
    std::string message;
    calc.type("1.5+2+3+A").press(keys::f9).type(c.keyed);
    calc.look([&](const CellScreen& s) { message = s.text(17, 28, 48); });
    calc.type("+").run();
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(calc.text(16, 3, 18), field(c.total));
  }
}

}  // namespace
}  // namespace quelbex::testing
