#include <gtest/gtest.h>

#include <array>
#include <random>

#include "commands/adding.h"
#include "engine/hex_text.h"
#include "engine/journal.h"
#include "engine/pictures.h"
#include "engine/tape.h"
#include "screen/tape_window.h"
#include "tests/support/harness.h"
#include "tests/support/invariants.h"

namespace quelbex::testing {
namespace {

const std::string blank_message = blanks(48);

// The edit box as drawn from row 12, column 27.
const std::vector<std::string> edit_box = double_box({
    " MOVE VALUE TO BE CHANGED UNDER HIGHLIGHTER BAR ",
    " USING \x18\x19 KEYS. ENTER NEW NUMBER THEN PRESS '+' ",
    " TO ADD OR '-' TO SUBTRACT.   ENTER 0 TO DELETE ",
    " VALUE.    PRESS 'Esc' WHEN COMPLETE.           ",
    blank_message,
    blank_message,
});

std::vector<std::string> box_rows(const CellScreen& s) {
  return box_at(s, edit_box, 12, 27);
}

bool box_open(const CellScreen& s) {
  return s.text(13, 28, 11) == " MOVE VALUE";
}

std::uint8_t bar_colours(const Machine& m) {
  return attribute_of(0, m.colours.display_colour);
}
std::uint8_t window_colours(const Machine& m) {
  return attribute_of(m.colours.display_colour, 0);
}

TEST(TapeEditor, TheBarTheBoxAndTheNewNumber) {
  Calculator calc;
  CellScreen opened;
  CellScreen changed;
  std::string keyed;
  calc.type("10+20+30+").press(keys::f9).look([&](const CellScreen& s) { opened = s; });
  calc.type("25").look([&](const CellScreen& s) { keyed = entry_display(s); });
  calc.type("+").look([&](const CellScreen& s) { changed = s; });
  calc.press(keys::esc).run();
  const Machine& m = calc.m;

  // The bar holds the line before the newest, and covers the frame's marks.
  EXPECT_EQ(box_rows(opened), edit_box);
  EXPECT_EQ(opened.cell(14, 40).attr,
            attribute_of(m.colours.box_text_colour, m.colours.box_back_colour));
  EXPECT_EQ(opened.text(4, 23, 24), "\xB4    " + field("20 ") + "\xC3");
  for (int column = 23; column <= 46; ++column) {
    EXPECT_EQ(opened.cell(4, column).attr, bar_colours(m)) << column;
  }
  EXPECT_EQ(opened.text(3, 24, 22), "    " + field("10 "));
  EXPECT_EQ(opened.text(5, 24, 22), "    " + field("30 "));
  EXPECT_EQ(opened.cell(5, 30).attr, window_colours(m));
  EXPECT_EQ(entry_display(opened), empty_entry);
  EXPECT_EQ(opened.cursor_row(), 7);
  EXPECT_EQ(opened.cursor_column(), 42);
  EXPECT_TRUE(opened.cursor_visible());

  EXPECT_EQ(keyed, "           25 ");

  // + puts the number on the line; the registers follow; the bar stays.
  EXPECT_EQ(changed.text(4, 24, 22), "    " + field("25 "));
  EXPECT_EQ(changed.text(11, 3, 18), field("65 "));
  EXPECT_EQ(changed.text(16, 3, 18), field("65 "));
  EXPECT_EQ(entry_display(changed), empty_entry);
  EXPECT_EQ(m.tape_value[2], 25);
  EXPECT_EQ(m.total, 65);
  EXPECT_EQ(m.subtotal, 65);

  // Esc: the box goes, the marks return to the frame's colour, the view is live again.
  EXPECT_FALSE(box_open(calc.con.screen));
  EXPECT_EQ(calc.attr(4, 23), attribute_of(m.colours.outline_colour, 0));
  EXPECT_EQ(calc.attr(4, 46), attribute_of(m.colours.outline_colour, 0));
  EXPECT_EQ(calc.attr(4, 30), window_colours(m));
  EXPECT_EQ(m.review_line, 0);
  EXPECT_TRUE(calc.con.tones.empty());
}

struct SameAsKeyedCase {
  const char* name;
  std::string tape;
  std::vector<std::string> edit;  // after F9; Esc ends it
  std::string keyed;              // the tape keyed with the corrected amounts
};

// A correction leaves the screen and the machine exactly as keying the corrected amounts in the
// first place would have: the amounts, the SUB and TOT lines, the registers, the decimals.
TEST(TapeEditor, ACorrectionIsAsIfTheAmountHadBeenKeyed) {
  const std::string up{keys::up};
  const std::string down{keys::down};
  const SameAsKeyedCase cases[] = {
      {"the line before the newest", "10+20+30+", {"25+"}, "10+25+30+"},
      {"the newest line", "1+2+3+", {down, "4+"}, "1+2+4+"},
      {"a line before a sub-total", "10+20+S5+", {up, "25+"}, "10+25+S5+"},
      {"a closed group", "1+2+3+Ty", {up, up, "0+"}, "1+0+3+Ty"},
      {"a closed group gains decimals", "1.5+2+Ty", {up, "2.25+"}, "1.5+2.25+Ty"},
      {"the group gains decimals", "1+2+3+", {"1.25+"}, "1+1.25+3+"},
      {"nothing keyed deletes", "1+2+3+", {"+"}, "1+0+3+"},
      {"minus", "1+2+3+", {"4-"}, "1+4-3+"},
      {"a subtracted amount", "1+2-3+", {"2+"}, "1+2+3+"},
      {"a minus keyed before F9 does not carry over", "1+2+3+-", {"5+"}, "1+5+3+"},
      {"L empties the number", "1+2+3+", {"9l5+"}, "1+5+3+"},
      {"moving the bar empties the number", "1+2+3+", {"9", up, down, "5+"}, "1+5+3+"},
      {"far back in the group", "1+2+3+4+5+6+", {up, up, up, "9+"}, "1+9+3+4+5+6+"},
      {"two changes", "1+2+3+4+", {"7+", up, up, "8-"}, "8-2+7+4+"},
      {"a group after a total", "7+Ty1+2+3+", {up, "5+"}, "7+Ty5+2+3+"},
  };
  for (const SameAsKeyedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator edited;
    edited.type(c.tape).press(keys::f9);
    add_keys(edited, c.edit);
    edited.press(keys::esc).run();
    Calculator keyed;
    keyed.type(c.keyed).run();

    EXPECT_TRUE(same_screen(edited.con.screen, keyed.con.screen));
    const Machine& a = edited.m;
    const Machine& b = keyed.m;
    ASSERT_EQ(a.tape_count, b.tape_count);
    for (int line = 1; line <= a.tape_count; ++line) {
      EXPECT_EQ(a.tape_value[line], b.tape_value[line]) << "line " << line;
    }
    EXPECT_EQ(a.tape_code, b.tape_code);
    EXPECT_EQ(a.total, b.total);
    EXPECT_EQ(a.subtotal, b.subtotal);
    EXPECT_EQ(a.running_decimals, b.running_decimals);
    EXPECT_EQ(a.group_decimals, b.group_decimals);
    EXPECT_EQ(a.total_taken, b.total_taken);
    EXPECT_TRUE(edited.con.tones.empty());
  }
}

struct RegistersCase {
  const char* name;
  std::string tape;
  std::vector<std::string> edit;  // after F9
  std::string subtotal;           // the sub-total display afterwards
  std::string total;              // the total display
};

// A correction shows the total again, and the running sub-total only when the line is one of its
// amounts (after the last SUB line). Before that SUB line the SUB line changes, and the sub-total
// display stays as it was, the zero that S left included.
TEST(TapeEditor, TheSubTotalIsShownOnlyWhenItHoldsTheLine) {
  const std::string up{keys::up};
  const std::string down{keys::down};
  const RegistersCase cases[] = {
      {"deleting the amount before the SUB line", "2.5+S", {"+"}, "0 ", "0.0 "},
      {"before the SUB line, gaining decimals", "1+S5+", {up, "1.25+"}, "5 ", "6.25 "},
      {"after the SUB line", "1+S5+", {down, "6.5+"}, "6.5 ", "7.5 "},
  };
  for (const RegistersCase& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    calc.type(c.tape).press(keys::f9);
    add_keys(calc, c.edit);
    calc.run();
    EXPECT_EQ(calc.text(11, 3, 18), field(c.subtotal));
    EXPECT_EQ(calc.text(16, 3, 18), field(c.total));
    EXPECT_TRUE(calc.con.tones.empty());
  }
}

struct OwnGroupCase {
  const char* name;
  std::vector<std::string> keys;
  std::string row4;
  std::string row5;
};

// An amount that F2 adds right after a total opens the next group, with decimals of its own: the
// editor, scrolling and a change of mode draw it so, beside the closed group with its decimals,
// as P prints them.
TEST(TapeEditor, EachLineIsDrawnWithTheDecimalsOfItsOwnGroup) {
  const std::string f2{keys::f2};
  const std::string f9{keys::f9};
  const std::string esc{keys::esc};
  const std::string up{keys::up};
  const std::string down{keys::down};
  const std::string tot = "TOT " + field("0.05-");
  const std::string zero = "    " + field("0 ");
  const OwnGroupCase cases[] = {
      {"the editor's window", {"A5-Ty", f2, f9}, tot, zero},
      {"leaving the editor", {"A5-Ty", f2, f9, esc}, tot, zero},
      {"scrolling back and forth", {"1.25+2+3+4+Ty", f2, up, down}, "TOT " + field("10.25 "), zero},
      {"out of hexadecimal mode", {"1.25+Ty", f2, "HM"}, "TOT " + field("1.25 "), zero},
  };
  for (const OwnGroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    add_keys(calc, c.keys);
    calc.run();
    EXPECT_EQ(calc.text(4, 24, 22), c.row4);
    EXPECT_EQ(calc.text(5, 24, 22), c.row5);
    EXPECT_EQ(calc.m.tape_count, group_of_line(calc.m, calc.m.tape_count));  // a group of its own
  }
}

// Editing from a view scrolled back starts from that view.
TEST(TapeEditor, StartsFromAScrolledView) {
  Calculator edited;
  CellScreen opened;
  edited.type("1+2+3+4+5+6+").press({keys::up, keys::up, keys::f9});
  edited.look([&](const CellScreen& s) { opened = s; });
  edited.type("7+").press(keys::esc).run();
  EXPECT_EQ(opened.text(4, 24, 22), "    " + field("3 "));
  Calculator keyed;
  keyed.type("1+2+7+4+5+6+").run();
  EXPECT_TRUE(same_screen(edited.con.screen, keyed.con.screen));
}

// Right after a total the bar starts on the SUB line; neither it nor the TOT line can change,
// and the registers keep showing zero.
TEST(TapeEditor, SubAndTotLinesCannotChange) {
  Calculator calc;
  std::string sub_on_bar;
  std::string message;
  std::string entry_after;
  std::string row18_after;
  std::uint8_t row18_colours = 0;
  std::string tot_on_bar;
  std::string row5;
  calc.type("1+2+3+T").press("y").press(keys::f9);
  calc.look([&](const CellScreen& s) { sub_on_bar = s.text(4, 24, 22); });
  calc.type("5").look([&](const CellScreen& s) {
    message = s.text(18, 28, 48);
    entry_after = entry_display(s);
  });
  calc.type("x").look([&](const CellScreen& s) {
    row18_after = s.text(18, 28, 48);
    row18_colours = s.cell(18, 40).attr;
  });
  calc.press(keys::down).look([&](const CellScreen& s) {
    tot_on_bar = s.text(4, 24, 22);
    row5 = s.text(5, 24, 22);
  });
  calc.press(keys::down).type("+z").run();
  const Machine& m = calc.m;

  EXPECT_EQ(sub_on_bar, "SUB " + field("6 "));
  EXPECT_EQ(message, " UNCHANGEABLE ENTRY - PRESS ANY KEY TO CONTINUE ");
  EXPECT_EQ(entry_after, empty_entry);  // the digit is not kept
  EXPECT_EQ(row18_after, blank_message);
  EXPECT_EQ(row18_colours, attribute_of(m.colours.box_text_colour, m.colours.box_back_colour));
  EXPECT_EQ(tot_on_bar, "TOT " + field("6 "));
  EXPECT_EQ(row5, blank_row);
  // The unchangeable SUB, Down past the TOT line, the unchangeable TOT.
  EXPECT_EQ(calc.con.tones, std::vector<Tone>(3, beep));
  EXPECT_EQ(m.tape_value[4], 6);
  EXPECT_EQ(m.tape_value[5], 6);
  EXPECT_EQ(calc.text(11, 3, 18), field("0 "));
  EXPECT_EQ(calc.text(16, 3, 18), field("0 "));
}

// A group of one line: an empty bar above it; Down brings the line onto the bar.
TEST(TapeEditor, AGroupOfOneLine) {
  Calculator calc;
  std::string bar;
  std::string bar_after;
  std::string row3_after;
  std::string row5_after;
  calc.type("1+T").press("y").type("5+").press(keys::f9);
  calc.look([&](const CellScreen& s) { bar = s.text(4, 24, 22); });
  calc.type("7x").press(keys::down).look([&](const CellScreen& s) {
    bar_after = s.text(4, 24, 22);
    row3_after = s.text(3, 24, 22);
    row5_after = s.text(5, 24, 22);
  });
  calc.press(keys::down).type("6+").run();
  EXPECT_EQ(bar, blank_row);
  EXPECT_EQ(bar_after, "    " + field("5 "));
  EXPECT_EQ(row3_after, blank_row);  // the line before the group stays out of view
  EXPECT_EQ(row5_after, blank_row);
  // The empty place is unchangeable; the second Down finds no line.
  EXPECT_EQ(calc.con.tones, std::vector<Tone>(2, beep));
  EXPECT_EQ(calc.m.tape_value[4], 6);
  EXPECT_EQ(calc.m.total, 6);
}

struct RefusalCase {
  const char* name;
  std::string tape;
  std::vector<std::string> keys;
  std::size_t beeps;
  bool editing;       // the edit box is still open at the end
  std::string entry;  // the entry display, row 7, columns 30-42
};

// Keys refused with a beep alone: nothing else changes.
TEST(TapeEditor, RefusedKeys) {
  const std::string f9{keys::f9};
  const std::string up{keys::up};
  const std::string down{keys::down};
  const RefusalCase cases[] = {
      {"F9 on an empty tape", "", {f9}, 1, false, "            0"},
      {"F9 on a group with no line", "1+Ty5", {f9}, 1, false, "            5"},
      {"Up at the first line of the group", "1+2+3+", {f9, up, up}, 1, true, "            0"},
      {"Down past the newest line", "1+2+", {f9, down, down}, 1, true, "            0"},
      {"a thirteenth digit without a point",
       "1+2+",
       {f9, "1234567890123"},
       1,
       true,
       " 123456789012"},
      {"after a point, a fourteenth character",
       "1+2+",
       {f9, "123456789012.3"},
       1,
       true,
       "123456789012."},
      {"a second point", "1+2+", {f9, "1..5"}, 1, true, "          1.5"},
      {"letters outside hexadecimal mode",
       "1+2+",
       {f9, "a", std::string(keys::f1), "7"},
       0,
       true,
       "            7"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    calc.type(c.tape);
    add_keys(calc, c.keys);
    calc.run();
    EXPECT_EQ(calc.con.tones, std::vector<Tone>(c.beeps, beep));
    EXPECT_EQ(box_open(calc.con.screen), c.editing);
    EXPECT_EQ(calc.text(7, 30, 13), c.entry);
    EXPECT_TRUE(broken_invariant(calc.m, calc.con.screen).empty());
  }
}

TEST(TapeEditor, F9WhileAnOperationWaitsIsIgnored) {
  Calculator calc;
  CellScreen before;
  calc.type("1+2+").act([&](Machine& m, Console&) { m.pending_op = Operation::multiply; });
  calc.look([&](const CellScreen& s) { before = s; });
  calc.press(keys::f9).run();
  EXPECT_TRUE(same_screen(calc.con.screen, before));
  EXPECT_TRUE(calc.con.tones.empty());
  EXPECT_EQ(calc.m.review_line, 0);
}

struct EditErrorCase {
  const char* name;
  std::string tape;
  std::vector<std::string> keys;  // after F9, up to the refused key
  std::string message;
};

// Numbers and changes that would not fit: the message in the box, a key, and the number is
// emptied; the tape and the registers are as they were.
TEST(TapeEditor, NumbersAndTotalsThatDoNotFit) {
  const std::string nines = "999999999999";  // twelve digits, the most an entry takes
  // A total of 9,999,999,999,991: thirteen integer digits, as many as 0 decimals allow.
  const std::string full_total = repeated(nines + "+", 10) + "1+";
  const std::string up{keys::up};
  const std::string down{keys::down};
  const EditErrorCase cases[] = {
      {"a twelfth integer digit at two decimals",
       "1.25+",
       {down, "123456789012"},
       "             ENTRY EXCEEDS MAXIMUM              "},
      {"a decimal beside a thirteen-digit total",
       full_total,
       {"1.5"},
       "             ENTRY EXCEEDS MAXIMUM              "},
      {"a total of fourteen digits",
       full_total,
       {down, "11+"},
       "          MAXIMUM TOTAL SIZE EXCEEDED           "},
      {"a closed total of fourteen digits",
       full_total + "Ty",
       {up, "11+"},
       "          MAXIMUM TOTAL SIZE EXCEEDED           "},
      // The total stays at 13 digits, but the SUB line that holds the amount would reach 14.
      {"a sub-total of fourteen digits",
       repeated(nines + "+", 10) + nines + "-S" + repeated(nines + "-", 5),
       {up, up, up, up, up, nines + "+"},
       "          MAXIMUM TOTAL SIZE EXCEEDED           "},
  };
  for (const EditErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    Machine before;
    std::string row17;
    std::string row18;
    std::uint8_t colours = 0;
    std::vector<std::string> box_after;
    calc.type(c.tape).press(keys::f9).look([&](const CellScreen&) { before = calc.m; });
    add_keys(calc, c.keys);
    calc.look([&](const CellScreen& s) {
      row17 = s.text(17, 28, 48);
      row18 = s.text(18, 28, 48);
      colours = s.cell(17, 40).attr;
    });
    calc.type("x").look([&](const CellScreen& s) { box_after = box_rows(s); });
    calc.wait(1).run();
    const Machine& m = calc.m;
    EXPECT_EQ(row17, c.message);
    EXPECT_EQ(row18, "      PRESS ANY KEY TO CLEAR AND TRY AGAIN      ");
    EXPECT_EQ(colours, bar_colours(m));
    EXPECT_EQ(box_after, edit_box);
    EXPECT_EQ(entry_display(calc), empty_entry);
    EXPECT_EQ(m.entry_text, std::string(13, ' '));
    EXPECT_EQ(calc.con.tones, std::vector<Tone>(1, beep));
    EXPECT_EQ(m.overflow_total_flag, 0);
    for (int line = 1; line <= m.tape_count; ++line) {
      EXPECT_EQ(m.tape_value[line], before.tape_value[line]) << "line " << line;
    }
    EXPECT_EQ(m.total, before.total);
    EXPECT_EQ(m.subtotal, before.subtotal);
  }
}

TEST(TapeEditor, TheLargestTotalThatFitsIsTaken) {
  Calculator calc;
  calc.type(repeated("999999999999+", 10) + "1+").press({keys::f9, keys::down});
  calc.type("11+x9+").run();
  EXPECT_EQ(calc.m.tape_value[11], 9);
  EXPECT_EQ(calc.m.total, 9999999999999.0);
  EXPECT_EQ(calc.text(16, 3, 18), field("9,999,999,999,999 "));
}

// In hexadecimal mode the new number is keyed and read in hexadecimal, and stops at ten
// characters as the entry does.
TEST(TapeEditor, HexadecimalMode) {
  Calculator edited;
  std::string keyed;
  edited.type("Hff+1+").press(keys::f9);
  edited.type("a0.").look([&](const CellScreen& s) { keyed = entry_display(s); });
  edited.type("+").press(keys::esc).run();
  Calculator direct;
  direct.type("Ha0+1+").run();
  EXPECT_EQ(keyed, "           A0 ");  // the point is ignored
  EXPECT_EQ(edited.m.tape_value[1], 160);
  EXPECT_EQ(edited.m.total, 161);
  EXPECT_TRUE(same_screen(edited.con.screen, direct.con.screen));
  EXPECT_TRUE(edited.con.tones.empty());

  Calculator full;
  full.type("H1+2+").press(keys::f9).type("123456789abc").run();
  EXPECT_EQ(full.text(7, 30, 13), "   123456789A");
  EXPECT_EQ(full.con.tones, std::vector<Tone>(2, beep));
}

void append_product(Machine& m, Console& con) {
  append_tape_line(m, 2.5, operation_codes(Operation::multiply).result, 3);
  show_new_tape_line(m, con);
}

// Operation lines cannot change, and keep their own decimals when the group gains some. The
// operation line is appended alone, a result with three decimals amid the amounts.
TEST(TapeEditor, OperationLines) {
  Calculator calc;
  calc.type("1+").act(append_product).type("2+").press(keys::f9).type("5x");
  calc.press(keys::up).type("1.25+").press(keys::esc).run();
  const Machine& m = calc.m;
  EXPECT_EQ(calc.con.tones, std::vector<Tone>(1, beep));
  EXPECT_EQ(m.tape_value[1], 1.25);
  EXPECT_EQ(m.tape_value[2], 2.5);
  EXPECT_EQ(m.total, 3.25);
  EXPECT_EQ(calc.text(3, 24, 22), "    " + field("1.25 "));
  EXPECT_EQ(calc.text(4, 24, 22), "MU= " + field("2.500 "));
  EXPECT_EQ(calc.text(5, 24, 22), "    " + field("2.00 "));
}

// Amounts added right after a total, before any ordinary key (as the memory keys may), belong
// to the next group: they never come onto the bar of the closed group, and the closed group's
// sums stay right.
TEST(TapeEditor, AmountsAfterATotalStayOutOfTheClosedGroup) {
  Calculator calc;
  calc.type("1+2+T").press("y").act([](Machine& m, Console& con) {
    add_value(m, con, 5, 0);
    add_value(m, con, 6, 0);
  });
  calc.press(keys::f9).type("7x").press(keys::down);  // the bar holds a line of the next group
  calc.press({keys::up, keys::up, keys::up}).type("0+");
  calc.run();
  const Machine& m = calc.m;
  EXPECT_EQ(calc.con.tones, std::vector<Tone>(2, beep));
  EXPECT_EQ(m.tape_value[1], 1);
  EXPECT_EQ(m.tape_value[2], 0);
  EXPECT_EQ(m.tape_value[3], 1);  // SUB
  EXPECT_EQ(m.tape_value[4], 1);  // TOT
  EXPECT_EQ(m.tape_value[5], 5);
  EXPECT_EQ(m.tape_value[6], 6);
  EXPECT_EQ(m.review_line, 3);
  EXPECT_EQ(broken_invariant(m, calc.con.screen), "");
}

TEST(TapeEditor, FromTheNearlyFullBox) {
  Calculator calc;
  std::vector<std::string> box;
  calc.type(repeated("1+", 998)).type("+").press(keys::f9);
  calc.look([&](const CellScreen& s) { box = box_rows(s); });
  calc.type("5+").press(keys::esc).run();
  EXPECT_EQ(box, edit_box);
  EXPECT_EQ(calc.m.tape_value[997], 5);
  EXPECT_EQ(calc.m.total, 1002);
  EXPECT_EQ(calc.m.tape_count, 998);
}

TEST(TapeEditor, TheClockRunsWhileEditing) {
  Calculator calc;
  std::string before;
  calc.type("1+2+").look([&](const CellScreen& s) { before = s.text(5, 8, 11); });
  calc.press(keys::f9).wait(3).type("4").run();
  EXPECT_NE(calc.text(5, 8, 11), before);
  EXPECT_EQ(calc.con.screen.cursor_row(), 7);
  EXPECT_EQ(calc.con.screen.cursor_column(), 42);
  EXPECT_EQ(calc.text(7, 30, 13), "            4");
}

// While the editor waits for a key, the window shows the lines of the group as the tape holds
// them, the bar in its colours, and the new number as the entry holds it.
std::string broken_edit_view(const Machine& m, const CellScreen& s) {
  const bool waiting = box_open(s) && s.cursor_row() == 7 && s.cursor_column() == 42 &&
                       s.text(18, 28, 48) == blank_message;
  if (!waiting) return {};
  if (s.cell(4, 23).ch != 180 || s.cell(4, 46).ch != 195) return "bar ends";
  for (int column = 23; column <= 46; ++column) {
    if (s.cell(4, column).attr != bar_colours(m)) return "bar colours";
  }
  for (int row : {2, 3, 5}) {
    for (int column = 24; column <= 45; ++column) {
      if (s.cell(row, column).attr != window_colours(m)) return "window colours";
    }
  }
  for (int row = 2; row <= 5; ++row) {
    const int line = m.review_line - 5 + row;
    if (line > m.tape_count || (row == 4 && line < m.review_floor)) {
      if (s.text(row, 24, 22) != blank_row) return "row " + std::to_string(row) + " not blank";
      continue;
    }
    if (line < m.review_floor) continue;
    const double v = m.tape_value[line];
    const std::string value =
        m.hex_mode == 1 ? value_to_hex(v)
                        : format_picture(v, display_picture(line_decimals(m, line),
                                                            value_grouping(m.tape_code[line])));
    const std::string expected = std::string(tape_line_text(m.tape_code[line])) + " " + value;
    if (s.text(row, 24, 22) != expected)
      return "row " + std::to_string(row) + " shows another value";
  }
  const bool empty = m.entry_text == std::string(13, ' ');
  if (s.text(7, 30, 13) != (empty ? "            0" : m.entry_text)) return "new number";
  return {};
}

// Random keys for long editing sessions: mostly the editor's own keys, with F9 and Esc to come
// and go, and amounts, references, sub-totals, totals and grand totals so that the groups change
// under it. The exit question is always answered no. A text of more than two characters is typed
// key by key.
std::vector<std::string> edit_session_keys(std::uint32_t seed, std::size_t count, bool hex) {
  std::mt19937 random(seed);
  std::vector<std::pair<std::string_view, double>> weighted = {
      {"0", 3},
      {"1", 4},
      {"5", 3},
      {"9", 4},
      {".", 2},
      {"+", 10},
      {"-", 5},
      {keys::up, 7},
      {keys::down, 6},
      {"l", 1},
      {"L", 0.5},
      {keys::f9, 4},
      {keys::esc, 2},
      {"s", 1},
      {"T", 1},
      {"y", 1.5},
      {"G", 0.5},
      {"TyG", 1},  // a total and the grand total that its corrections change
      {"#", 0.5},
      {keys::f8, 0.05},
      {idle, 0.5},
      // Long numbers, to meet the size limits.
      {"999999999999", 0.5},
      {"99999999999.5", 0.5},
  };
  if (hex) {
    weighted.push_back({"a", 2});
    weighted.push_back({"F", 2});
  }
  std::vector<double> weights;
  for (const auto& w : weighted) weights.push_back(w.second);
  std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());

  std::vector<std::string> keys;
  bool exit_may_be_asked = false;
  while (keys.size() < count) {
    std::string key{weighted[pick(random)].first};
    if (key == keys::esc) exit_may_be_asked = true;
    if (exit_may_be_asked && (key.find('y') != std::string::npos || key == keys::enter)) {
      key = "n";
      exit_may_be_asked = false;
    }
    if (key.size() > 2) {
      for (char c : key) keys.emplace_back(1, c);
    } else {
      keys.push_back(key);
    }
  }
  return keys;
}

struct SessionCounts {
  int corrections = 0;
  int unchangeable = 0;
  int too_large = 0;
  int operation_lines = 0;
};

// Runs a long random session and checks, before every key, the tape's sums and the view.
SessionCounts edit_session(std::uint32_t seed, std::size_t count, bool hex) {
  Calculator calc;
  if (hex) calc.type("H");
  for (auto& key : edit_session_keys(seed, count, hex)) calc.press(key);

  SessionCounts counts;
  std::string broken;
  std::size_t broken_at = 0;
  std::mt19937 random(seed + 1000);
  std::array<double, tape_capacity + 1> values{};
  int lines = 0;
  auto earlier = calc.con.before_key;
  calc.con.before_key = [&](std::size_t k) {
    if (earlier) earlier(k);
    Machine& m = calc.m;
    const CellScreen& s = calc.con.screen;
    if (broken.empty()) {
      broken = broken_invariant(m, s);
      if (broken.empty()) broken = broken_edit_view(m, s);
      broken_at = k;
    }
    for (int line = 1; line <= std::min(lines, m.tape_count); ++line) {
      if (values[line] != m.tape_value[line] && m.tape_code[line] == TapeCode::amount) {
        ++counts.corrections;
      }
    }
    lines = m.tape_count;
    values = m.tape_value;
    const std::string row18 = s.text(18, 28, 48);
    if (row18.starts_with(" UNCHANGEABLE")) ++counts.unchangeable;
    if (row18.starts_with("      PRESS ANY KEY TO CLEAR")) ++counts.too_large;

    // Now and then an operation line, as the chain operations write them, while the key loop
    // waits with nothing open.
    const bool key_loop_waits = s.cursor_row() == 7 && s.cursor_column() == 42 &&
                                m.review_line == 0 && m.pending_op == Operation::none &&
                                s.cell(12, 9).ch != 0xC9 && !box_open(s);
    if (!hex && key_loop_waits && m.tape_count < 995 && random() % 40 == 0) {
      if (m.total_taken == 1) {
        clear_tape_window(m, calc.con);
        m.total_taken = 0;
      }
      const TapeCode results[] = {
          operation_codes(Operation::multiply).result, operation_codes(Operation::divide).result,
          operation_codes(Operation::power).result, operation_codes(Operation::percent).result};
      append_tape_line(m, static_cast<double>(random() % 2000) / 8, results[random() % 4],
                       static_cast<int>(random() % 4));
      show_new_tape_line(m, calc.con);
      journal_new_lines(m, calc.con);  // as the key loop does after such a key
      ++counts.operation_lines;
    }
  };
  calc.run();
  EXPECT_EQ(broken, "") << "before key " << broken_at << " of seed " << seed;
  EXPECT_EQ(calc.con.next_key, calc.con.script.size()) << "the run ended early";
  EXPECT_GT(counts.corrections, 0);
  EXPECT_GT(counts.unchangeable, 0);
  return counts;
}

TEST(TapeEditorSoak, LongRandomEditSessionsKeepTheTapeSound) {
  for (std::uint32_t seed : {21u, 22u, 23u, 24u}) {
    SCOPED_TRACE(seed);
    const SessionCounts counts = edit_session(seed, 15000, false);
    EXPECT_GT(counts.operation_lines, 0);
    EXPECT_GT(counts.too_large, 0);
  }
}

TEST(TapeEditorSoak, LongRandomEditSessionsInHexadecimal) {
  for (std::uint32_t seed : {31u, 32u}) {
    SCOPED_TRACE(seed);
    edit_session(seed, 15000, true);
  }
}

}  // namespace
}  // namespace quelbex::testing
