#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/harness.h"
#include "tests/support/invariants.h"
#include "tests/support/tape_lines.h"

namespace quelbex::testing {
namespace {

constexpr TapeCode grand_total = TapeCode::grand_total;
const std::string f8{keys::f8};
const std::string f9{keys::f9};
const std::string up{keys::up};

std::string error_message(const CellScreen& s) {
  return error_box_row(s, 13);
}

struct SumCase {
  const char* name;
  std::string keys;  // the last key is G
  double value;
  int decimals;
  std::string shown;
};

// G writes the sum of the TOT lines since the last GT line, with the most decimals any of them
// shows, and changes nothing else.
TEST(GrandTotal, SumsTheTotalsSinceTheLastGrandTotal) {
  const SumCase cases[] = {
      {"two groups, the first with more decimals", "1.25+Ty3+TyG", 4.25, 2, "4.25 "},
      {"two groups, the second with more decimals", "3+Ty1.5+TyG", 4.5, 1, "4.5 "},
      {"only the totals since the last grand total", "5+TyG7+TyG", 7, 0, "7 "},
      {"a negative sum", "2+Ty5-TyG", -3, 0, "3-"},
      {"sub-totals, operation lines and references are not totals", "1001#5+S2*3=+TyG", 11, 0,
       "11 "},
      {"in either case", "5+Tyg", 5, 0, "5 "},
  };
  for (const SumCase& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    calc.type("7").press(keys::f1).type(c.keys).run();
    const Machine& m = calc.m;
    const int line = m.tape_count;
    EXPECT_EQ(m.tape_code[line], grand_total);
    EXPECT_EQ(m.tape_value[line], c.value);
    EXPECT_EQ(m.tape_decimals[line], c.decimals);
    EXPECT_EQ(calc.text(5, 24, 22), "GT  " + field(c.shown));
    EXPECT_EQ(m.total, 0);
    EXPECT_EQ(m.subtotal, 0);
    EXPECT_EQ(m.memory_value, 7);
    EXPECT_TRUE(calc.con.tones.empty());
    EXPECT_EQ(broken_invariant(m, calc.con.screen), "");
  }
}

struct RefusedCase {
  const char* name;
  std::vector<std::string> keys;  // G follows
};

// No total since the last GT line (or since F8 emptied the tape), or an operation waiting: the
// beep, and nothing changes.
TEST(GrandTotal, RefusedWithABeep) {
  const RefusedCase cases[] = {
      {"nothing totalled", {"5+"}},
      {"a second G", {"5+TyG"}},
      {"after F8", {"5+Ty", f8, "y"}},
      {"an operation waits", {"5+Ty3*"}},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    CellScreen before;
    int lines = 0;
    add_keys(calc, c.keys);
    calc.look([&](const CellScreen& s) {
      before = s;
      lines = calc.m.tape_count;
    });
    calc.type("G").run();
    EXPECT_EQ(calc.con.tones, std::vector<Tone>(1, beep));
    EXPECT_TRUE(same_screen(calc.con.screen, before));
    EXPECT_EQ(calc.m.tape_count, lines);
  }
  Calculator calc;
  calc.type("5+Ty3*G4=").run();
  EXPECT_EQ(calc.text(5, 24, 22), "MU= " + field("12 "));
}

// The group just totalled stays in view under its GT line, and the next ordinary key blanks
// both; the number being keyed and its sign stay for the key after G.
TEST(GrandTotal, LeavesTheEntryAndTheGroupInView) {
  Calculator calc;
  std::vector<std::string> window;
  calc.type("5+TyG").look([&](const CellScreen& s) {
    for (int row = 2; row <= 5; ++row) window.push_back(s.text(row, 24, 22));
  });
  calc.type("7").run();
  EXPECT_EQ(window, (std::vector<std::string>{"    " + field("5 "), "SUB " + field("5 "),
                                              "TOT " + field("5 "), "GT  " + field("5 ")}));
  for (int row = 2; row <= 5; ++row) EXPECT_EQ(calc.text(row, 24, 22), blank_row) << row;
  EXPECT_EQ(entry_display(calc), "            7 ");

  // What was keyed before G is what the key after it takes, its sign too.
  const std::pair<const char*, double> kept[] = {{"5+Ty1G+", 1}, {"5+Ty-G1+", -1}};
  for (const auto& [keys, amount] : kept) {
    SCOPED_TRACE(keys);
    Calculator after;
    after.type(keys).run();
    EXPECT_EQ(after.m.tape_code[4], grand_total);
    EXPECT_EQ(after.m.tape_value[5], amount);
    EXPECT_EQ(after.m.total, amount);
    EXPECT_TRUE(after.con.tones.empty());
  }
}

// A grand total too large for the display is refused, as a total would be; nothing is written.
TEST(GrandTotal, TooLargeForTheDisplay) {
  for (const std::string keys : {"99999999999.9+Ty99999999999.9+Ty", "999999999999+Ty.1+Ty"}) {
    SCOPED_TRACE(keys);
    Calculator calc;
    std::string message;
    calc.type(keys).type("G").look([&](const CellScreen& s) { message = error_message(s); });
    calc.type("x").run();
    EXPECT_EQ(message, "          MAXIMUM TOTAL SIZE EXCEEDED         ");
    EXPECT_EQ(calc.m.tape_count, 6);
    EXPECT_EQ(calc.m.overflow_total_flag, 0);
    EXPECT_EQ(error_message(calc.con.screen).find("MAXIMUM"), std::string::npos);
  }
}

TEST(GrandTotal, HexadecimalMode) {
  Calculator calc;
  calc.type("HFF+Ty1A+TyG").run();
  EXPECT_EQ(calc.m.tape_value[7], 281);
  EXPECT_EQ(calc.text(5, 24, 22), "GT  " + field("119 "));

  // The GT line heads the next group: switching modes shows it again whole, label and all.
  Calculator switched;
  switched.type("10+TyG7H").run();
  EXPECT_EQ(switched.text(5, 24, 22), "GT  " + field("A "));
}

// On paper and in the journal the line reads "GT", in the usual layout, no blank lines around it.
TEST(GrandTotal, PrintedAndJournaled) {
  Calculator calc;
  calc.type("5+Ty2.5+TyG1#P").run();
  const auto group = [](auto layout, const std::string& amount, const std::string& blank) {
    return layout("   ", amount) + blank + layout("SUB", amount) + blank + layout("TOT", amount) +
           blank;
  };
  EXPECT_EQ(calc.con.printer_port.bytes, group(printed, "5 ", " \r\n") +
                                             group(printed, "2.5 ", " \r\n") +
                                             printed("GT ", "7.5 ") + printed("#  ", "1 "));
  EXPECT_EQ(calc.con.journal_port.text, group(line, "5 ", " \n") + group(line, "2.5 ", " \n") +
                                            line("GT ", "7.5 ") + line("#  ", "1 "));
}

// A correction in the group just totalled changes its TOT line, and with it the GT line after it,
// as if the corrected amount had been keyed before G.
TEST(GrandTotal, ACorrectedTotalChangesTheGrandTotalAfterIt) {
  Calculator edited;
  edited.type("5+Ty1.5+2+TyG").press({f9, up, up}).type("2.25+").press(keys::esc).run();
  Calculator keyed;
  keyed.type("5+Ty1.5+2.25+TyG").run();
  EXPECT_TRUE(same_screen(edited.con.screen, keyed.con.screen));
  EXPECT_EQ(edited.m.tape_value[8], 8.75);
  EXPECT_EQ(edited.m.tape_decimals[8], 2);
  EXPECT_EQ(edited.text(5, 24, 22), "GT  " + field("8.75 "));
  EXPECT_TRUE(edited.con.tones.empty());
  const std::string& journal = edited.con.journal_port.text;
  EXPECT_EQ(journal.substr(journal.rfind("CHG")), "CHG                2.25   line 5, was 2.0\n");
}

struct TooLargeCase {
  const char* name;
  std::string tape;    // ends in G
  std::string change;  // of the amount of the second group
};

// A change that would make the grand total too large is refused as a total too large would be:
// more integer digits, or more decimals beside as many.
TEST(GrandTotal, ACorrectionThatWouldNotFitTheGrandTotalIsRefused) {
  const TooLargeCase cases[] = {
      {"a twelfth integer digit at one decimal", "99999999990.5+Ty5+TyG", "10+"},
      {"a decimal beside thirteen integer digits", "999999999999+Ty1+TyG", "1.5+"},
  };
  for (const TooLargeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    Machine before;
    std::string message;
    calc.type(c.tape).look([&](const CellScreen&) { before = calc.m; });
    calc.press({f9, up, up}).type(c.change);
    calc.look([&](const CellScreen& s) { message = s.text(17, 28, 48); });
    calc.type("x").press(keys::esc).run();
    EXPECT_EQ(message, "          MAXIMUM TOTAL SIZE EXCEEDED           ");
    for (int line = 1; line <= calc.m.tape_count; ++line) {
      EXPECT_EQ(calc.m.tape_value[line], before.tape_value[line]) << "line " << line;
      EXPECT_EQ(calc.m.tape_decimals[line], before.tape_decimals[line]) << "line " << line;
    }
    EXPECT_EQ(calc.m.group_decimals, before.group_decimals);
  }
}

// Right after a total the GT line stands under the closed group while F9 corrects it, the bar
// moving up and down.
TEST(GrandTotal, StaysUnderTheClosedGroupWhileItIsCorrected) {
  Calculator calc;
  calc.type("1+2+TyG").press({f9, up, keys::down}).run();
  EXPECT_EQ(calc.text(4, 24, 22), "TOT " + field("3 "));
  EXPECT_EQ(calc.text(5, 24, 22), "GT  " + field("3 "));
}

// A GT line taken right after a total heads the next group: the key that blanks the closed
// group blanks it too, and F9 shows it again with the group's lines. On the bar it cannot be
// changed, as SUB and TOT lines cannot.
TEST(GrandTotal, TheEditorShowsItAndCannotChangeIt) {
  Calculator calc;
  std::string blanked;
  std::string opened;
  std::string message;
  calc.type("5+TyG1+2+3+").look([&](const CellScreen& s) { blanked = s.text(2, 24, 22); });
  calc.press(f9).look([&](const CellScreen& s) { opened = s.text(2, 24, 22); });
  calc.press({up, up}).type("1");
  calc.look([&](const CellScreen& s) { message = s.text(18, 28, 48); });
  calc.type("x").press(keys::esc).run();
  EXPECT_EQ(blanked, blank_row);
  EXPECT_EQ(opened, "GT  " + field("5 "));
  EXPECT_EQ(message, " UNCHANGEABLE ENTRY - PRESS ANY KEY TO CONTINUE ");
  EXPECT_EQ(calc.m.tape_value[4], 5);
  EXPECT_EQ(calc.m.tape_code[4], grand_total);
}

}  // namespace
}  // namespace quelbex::testing
