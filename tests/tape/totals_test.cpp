/*
 * Drives the whole calculator with queued keys and checks the tape, the registers and screen cells
 * after subtotals (S), after totals (T) and at the guards near a full tape of 1000 lines. Each
 * test builds a fresh Calculator and queues keys with type or press. It may capture the screen
 * with look just before the next queued key is read, then runs and inspects the machine. Tape
 * arrays are read from index 1. The tape window is rows 2 to 5 from column 24, with the newest
 * line on row 5, and the guard boxes are read from row 12, column 9.
 */
#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

// Compared after a four-character code such as "SUB " or "TOT " in tape rows, and on its own in
// the register fields on rows 11 and 16.
const std::string zero_text = field("0 ");
const std::string blank_row(22, ' ');
// The tone the guard tests count; a run with no refused key leaves con.tones empty.
const Tone beep{600, 0.3};

// S on an empty tape still records a line: a subtotal of zero at index 1, listed as the first
// subtotal and shown on row 5.
TEST(Totals, SubtotalOnAnEmptyTape) {
  Calculator calc;
  calc.type("s").run();
  EXPECT_EQ(calc.m.tape_count, 1);
  EXPECT_EQ(calc.m.tape_code[1], 'S');
  EXPECT_EQ(calc.m.tape_value[1], 0);
  EXPECT_EQ(calc.m.subtotal_count, 1);
  EXPECT_EQ(calc.m.subtotal_lines[1], 1);
  EXPECT_EQ(calc.text(5, 24, 22), "SUB " + zero_text);
}

TEST(Totals, SubtotalRecordsAndZeroesTheRegister) {
  Calculator calc;
  calc.type("1.5+2+S4+").run();
  EXPECT_EQ(calc.m.tape_code.substr(1, 4), "  S ");
  EXPECT_EQ(calc.m.tape_value[3], 3.5);
  EXPECT_EQ(calc.text(4, 24, 22), "SUB " + field("3.5 "));
  EXPECT_EQ(calc.text(11, 3, 18), field("4.0 "));
  EXPECT_EQ(calc.text(16, 3, 18), field("7.5 "));
  EXPECT_EQ(calc.m.subtotal, 4);
  EXPECT_EQ(calc.m.total, 7.5);
}

TEST(Totals, TotalClosesTheGroup) {
  Calculator calc;
  std::string question;
  // look fires when y is about to be read, so the question is caught while its box waits.
  calc.type("1.5+2+T").look([&](const CellScreen& s) { question = s.text(13, 10, 34); });
  calc.type("y").run();
  EXPECT_EQ(question, " SURE YOU WISH TO TOTAL (Y/N)?  N ");
  const Machine& m = calc.m;
  EXPECT_EQ(m.tape_code.substr(1, 4), "  ST");
  EXPECT_EQ(m.tape_value[3], 3.5);
  EXPECT_EQ(m.tape_value[4], 3.5);
  EXPECT_EQ(calc.text(4, 24, 22), "SUB " + field("3.5 "));
  EXPECT_EQ(calc.text(5, 24, 22), "TOT " + field("3.5 "));
  EXPECT_EQ(calc.text(11, 3, 18), zero_text);
  EXPECT_EQ(calc.text(16, 3, 18), zero_text);
  EXPECT_EQ(m.subtotal, 0);
  EXPECT_EQ(m.total, 0);
  EXPECT_EQ(m.group_start, 5);
  EXPECT_EQ(m.previous_group_start, 1);
  EXPECT_EQ(m.group_decimals[1], 1);
  EXPECT_EQ(m.group_decimals[5], 0);
  EXPECT_EQ(m.running_decimals, 0);
  EXPECT_EQ(m.running_digits, 0);
  EXPECT_EQ(m.previous_running_digits, 1);
  EXPECT_EQ(m.total_taken, 1);
  EXPECT_EQ(calc.text(7, 30, 14), "            0 ");
}

TEST(Totals, TheNextGroupStartsWithNoDecimals) {
  Calculator calc;
  calc.type("1.5+2+T").press("y").type("3+").run();
  EXPECT_EQ(calc.text(2, 24, 22), blank_row);
  EXPECT_EQ(calc.text(3, 24, 22), blank_row);
  EXPECT_EQ(calc.text(4, 24, 22), blank_row);
  EXPECT_EQ(calc.text(5, 24, 22), "    " + field("3 "));
  EXPECT_EQ(calc.text(16, 3, 18), field("3 "));
}

TEST(Totals, TotalAfterASubtotalRecordsAnotherSubtotalOfZero) {
  Calculator calc;
  calc.type("1+ST").press("y").run();
  EXPECT_EQ(calc.m.tape_code.substr(1, 4), " SST");
  EXPECT_EQ(calc.m.tape_value[3], 0);
  EXPECT_EQ(calc.m.tape_value[4], 1);
  EXPECT_EQ(calc.m.subtotal_count, 2);
  EXPECT_EQ(calc.m.subtotal_lines[2], 3);
}

TEST(Totals, ATotalNotConfirmedChangesNothing) {
  // n, N and Enter all decline: no line is added and the total stays 3.
  for (const std::string& answer : {std::string("n"), std::string("N"), enter}) {
    Calculator calc;
    calc.type("1+2+T").press(answer).run();
    EXPECT_EQ(calc.m.tape_count, 2);
    EXPECT_EQ(calc.m.total, 3);
    EXPECT_EQ(calc.m.total_taken, 0);
    EXPECT_EQ(calc.text(5, 24, 22), "    " + field("2 "));
  }
}

// blanks_window says whether the key clears the tape window and total_taken. lines is the tape
// length afterwards, and entry is the entry field at row 7, column 30.
struct AfterTotalCase {
  std::string key;
  bool blanks_window;
  int lines;
  std::string entry;
};

// The first ordinary key after a total blanks the tape window; S and T then do nothing more.
TEST(Totals, TheFirstKeyAfterATotal) {
  // Only + adds a line (a zero, making five); S and T here write nothing. F1, L, m and the
  // scrolling keys leave total_taken at 1 and the window still shown.
  const AfterTotalCase cases[] = {
      {"5", true, 4, "            5 "},       {"T", true, 4, "            0 "},
      {"t", true, 4, "            0 "},       {"S", true, 4, "            0 "},
      {"+", true, 5, "            0 "},       {f_key(1), false, 4, "            0 "},
      {"L", false, 4, "            0 "},      {"m", false, 4, "            0 "},
      {up_key(), false, 4, "            0 "}, {page_up_key(), false, 4, "            0 "},
  };
  for (const AfterTotalCase& c : cases) {
    SCOPED_TRACE(c.key);
    Calculator calc;
    calc.type("1+2+T").press("y").press(c.key).run();
    EXPECT_EQ(calc.m.tape_count, c.lines);
    EXPECT_EQ(calc.m.total_taken, c.blanks_window ? 0 : 1);
    EXPECT_EQ(calc.text(7, 30, 14), c.entry);
    // Rows are checked blank only where no line was added, since the + case shows its new zero
    // line on row 5.
    if (c.blanks_window && c.lines == 4) {
      for (int row = 2; row <= 5; ++row) EXPECT_EQ(calc.text(row, 24, 22), blank_row);
    }
    if (!c.blanks_window) {
      EXPECT_NE(calc.text(5, 24, 22), blank_row);
    }
  }
}

// Boxes of the tape guards, as drawn from row 12, column 9.
const std::vector<std::string> nearly_full_box = {
    "\xC9" + std::string(31, '\xCD') + "\xBB", "\xBA MAXIMUM TAPE ENTRIES REACHED  \xBA",
    "\xBA PLEASE PRESS 'T' TO TOTAL OUT \xBA", "\xBA    OR 'F8' TO CLEAR MACHINE   \xBA",
    "\xC8" + std::string(31, '\xCD') + "\xBC",
};
const std::vector<std::string> full_box = {
    "\xC9" + std::string(22, '\xCD') + "\xBB",
    "\xBA PLEASE PRESS 'F8' TO \xBA",
    "\xBA  CLEAR THE MACHINE   \xBA",
    "\xC8" + std::string(22, '\xCD') + "\xBC",
};

// Reads as many rows as like holds, from row 12 downwards, each as wide as like's first row.
std::vector<std::string> box_at(const CellScreen& s, const std::vector<std::string>& like) {
  std::vector<std::string> rows;
  for (std::size_t k = 0; k < like.size(); ++k) {
    rows.push_back(s.text(12 + static_cast<int>(k), 9, static_cast<int>(like[0].size())));
  }
  return rows;
}

// Reaching 998 lines by plain additions draws no box and sounds no tone; the guard acts only on
// the key after.
TEST(TapeGuards, ThePlainAddThatReaches998IsTaken) {
  Calculator calc;
  calc.type(repeated("1+", 998)).run();
  EXPECT_EQ(calc.m.tape_count, 998);
  EXPECT_EQ(calc.m.total, 998);
  EXPECT_TRUE(calc.con.tones.empty());
}

// At 998 lines the next + draws the nearly-full box instead of adding, and one box cell is checked
// for the configured box colours. t then totals at once, writing S at 999 and T at 1000, so the
// two lines left at 998 are what the total needs.
TEST(TapeGuards, At998TheBoxKeepsRoomForTheTotal) {
  Calculator calc;
  std::vector<std::string> box;
  std::uint8_t box_colour = 0;
  calc.type(repeated("1+", 998)).type("+");
  calc.look([&](const CellScreen& s) {
    box = box_at(s, nearly_full_box);
    box_colour = s.cell(13, 20).attr;
  });
  calc.type("5").type("t").run();  // the box drops the digit
  EXPECT_EQ(box, nearly_full_box);
  EXPECT_EQ(box_colour,
            attribute_of(calc.m.colours.box_text_colour, calc.m.colours.box_back_colour));
  EXPECT_EQ(calc.con.tones, std::vector<Tone>(1, beep));

  const Machine& m = calc.m;
  EXPECT_EQ(m.tape_count, 1000);
  EXPECT_EQ(m.tape_code[999], 'S');
  EXPECT_EQ(m.tape_code[1000], 'T');
  EXPECT_EQ(m.tape_value[999], 998);
  EXPECT_EQ(m.tape_value[1000], 998);
  EXPECT_EQ(m.group_start, 1001);
  EXPECT_EQ(m.group_decimals[1001], 0);
  EXPECT_EQ(calc.text(5, 24, 22), "TOT " + field("998 "));
  // Once the total is taken, the box text is gone from row 13.
  EXPECT_EQ(box_at(calc.con.screen, nearly_full_box)[1].find("MAXIMUM"), std::string::npos);
}

TEST(TapeGuards, At998TotalsWithoutAsking) {
  Calculator calc;
  calc.type(repeated("1+", 998)).type("T").run();
  EXPECT_EQ(calc.m.tape_count, 1000);
  EXPECT_EQ(calc.m.total_taken, 1);
  EXPECT_TRUE(calc.con.tones.empty());
}

// The guards stand before every ordinary key, digits included; the box gives back the screen.
TEST(TapeGuards, At998EveryOrdinaryKeyMeetsTheBox) {
  // 997 ones and a 2 make 998 lines. Each key is met by the box and not applied, and after Down
  // every screen row matches the copy taken before the key.
  for (const std::string key : {"+", "-", "5", ".", "S", "*", "=", "m", "\t"}) {
    SCOPED_TRACE(key);
    Calculator calc;
    CellScreen before;
    std::vector<std::string> box;
    calc.type(repeated("1+", 997) + "2+").look([&](const CellScreen& s) { before = s; });
    calc.press(key).look([&](const CellScreen& s) { box = box_at(s, nearly_full_box); });
    calc.press(down_key()).run();  // Down, with nothing scrolled back, only beeps
    EXPECT_EQ(box, nearly_full_box);
    EXPECT_EQ(calc.m.tape_count, 998);
    EXPECT_EQ(calc.con.tones, std::vector<Tone>(2, beep));
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(calc.text(row, 1, 80), before.text(row, 1, 80)) << "row " << row;
    }
  }
}

TEST(TapeGuards, KeysBeforeTheGuardsStillAct) {
  Calculator calc;
  // At 998 lines, Up twice and then l act without the box or a tone and leave review_line at 0.
  calc.type(repeated("1+", 998)).press({up_key(), up_key()}).type("l").run();
  EXPECT_EQ(calc.m.review_line, 0);
  EXPECT_TRUE(calc.con.tones.empty());

  Calculator full;
  full.type(repeated("1+", 998)).type("T").press({page_up_key(), page_up_key(), page_down_key()});
  full.run();
  EXPECT_EQ(full.m.review_line, 996);
  EXPECT_TRUE(full.con.tones.empty());
}

TEST(TapeGuards, TheBoxesAnswerTheirKeys) {
  struct Case {
    std::string name;
    int fill;
    std::vector<std::string> keys;
    int lines;
    int review_line;
  };
  // F8 empties the tape in either box, and Up enters review one line before the last. In the full
  // box T and t are dropped, and P prints without changing the tape or the review line.
  const Case cases[] = {
      {"nearly full, F8 clears at once", 998, {"+", f_key(8)}, 0, 0},
      {"nearly full, Up scrolls back", 998, {"+", up_key()}, 998, 997},
      {"full, T is dropped, F8 clears", 1000, {"5", "T", "t", f_key(8)}, 0, 0},
      {"full, T meets the box", 1000, {"T", f_key(8)}, 0, 0},
      {"full, Up scrolls back", 1000, {"5", up_key()}, 1000, 999},
      {"full, P prints", 1000, {"5", "p"}, 1000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    // Additions alone stop at 998, so a full tape is made by a T there, which adds the last two
    // lines.
    calc.type(repeated("1+", c.fill == 1000 ? 998 : c.fill));
    if (c.fill == 1000) calc.type("T");
    for (const auto& key : c.keys) calc.press(key);
    calc.run();
    EXPECT_EQ(calc.m.tape_count, c.lines);
    EXPECT_EQ(calc.m.review_line, c.review_line);
  }
}

TEST(TapeGuards, WhenFullTheBoxAsksForAClear) {
  Calculator calc;
  std::vector<std::string> box;
  calc.type(repeated("1+", 998)).type("T").type("7");
  calc.look([&](const CellScreen& s) { box = box_at(s, full_box); });
  calc.press(f_key(8)).type("4+").run();
  EXPECT_EQ(box, full_box);
  EXPECT_EQ(calc.m.tape_count, 1);
  EXPECT_EQ(calc.m.tape_value[1], 4);
}

// A total taken at 997 lines leaves 999: no room for another SUB and TOT.
TEST(TapeGuards, After999LinesTheTapeIsFull) {
  // At 997 lines T still asks and, once confirmed, leaves 999 lines. With one line left no SUB and
  // TOT pair fits, so the next key meets the full box and a further T leaves the tape at 999.
  for (const std::string& key : {std::string("T"), std::string("5")}) {
    SCOPED_TRACE(key);
    Calculator calc;
    std::vector<std::string> box;
    calc.type(repeated("1+", 997)).type("T").type("y").press(key);
    calc.look([&](const CellScreen& s) { box = box_at(s, full_box); });
    calc.type("T").run();
    EXPECT_EQ(box, full_box);
    EXPECT_EQ(calc.m.tape_count, 999);
    EXPECT_EQ(calc.m.tape_code[999], 'T');
    EXPECT_EQ(calc.m.group_start, 1000);
  }
}

// End leads to the exit question only while the tape is nearly full or full.
TEST(TapeGuards, EndAsksToLeaveOnlyWhenTheTapeIsFull) {
  struct Case {
    int fill;
    bool asks;
  };
  // At five lines End does not leave, so the calculator face stays drawn. At 998 and 1000 lines
  // End asks, and y then leaves and clears the screen.
  for (const Case c : {Case{5, false}, Case{998, true}, Case{1000, true}}) {
    SCOPED_TRACE(c.fill);
    Calculator calc;
    std::string question;
    calc.type(repeated("1+", std::min(c.fill, 998)));
    if (c.fill == 1000) calc.type("T");
    calc.press(end_key()).look([&](const CellScreen& s) { question = s.text(13, 10, 34); });
    calc.type("y").run();
    EXPECT_EQ(question == "  SURE YOU WISH TO EXIT (Y/N)?  N ", c.asks) << question;
    // Leaving clears the screen, face and all.
    EXPECT_EQ(calc.con.screen.cell(4, 23).ch == 180, !c.asks);
  }
}

}  // namespace
}  // namespace quelbex::testing
