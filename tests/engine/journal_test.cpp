#include <gtest/gtest.h>

#include <string>

#include "tests/support/harness.h"
#include "tests/support/tape_lines.h"

namespace quelbex::testing {
namespace {

const std::string blank = " \n";

struct JournalCase {
  const char* name;
  std::function<void(Calculator&)> keys;
  std::string expected;
};

// Each case's keys on a calculator of its own, and what its journal holds afterwards.
template <std::size_t n>
void expect_journals(const JournalCase (&cases)[n]) {
  for (const JournalCase& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    c.keys(calc);
    calc.run();
    EXPECT_EQ(calc.con.journal_port.text, c.expected);
  }
}

std::function<void(Calculator&)> typed(std::string keys) {
  return [keys](Calculator& calc) { calc.type(keys); };
}

TEST(Journal, EachLineAsItWasMade) {
  const JournalCase cases[] = {
      {"nothing on the tape writes nothing", typed("12L5H6M"), ""},
      // An amount keyed as 5 stays 5, though the group shows 5.00 once 2.25 is added.
      {"amounts keep the decimals they were made with", typed("5+2.25+1-"),
       line("   ", "5 ") + line("   ", "2.25 ") + line("   ", "1.00-")},
      {"a pasted column, each figure as it was added",
       [](Calculator& calc) { calc.paste("5\n2.25\n-3\n"); },
       line("   ", "5 ") + line("   ", "2.25 ") + line("   ", "3.00-")},
      {"a blank line before and after a SUB line, after a TOT line", typed("1234.5+2-STy"),
       line("   ", "1,234.5 ") + line("   ", "2.0-") + blank + line("SUB", "1,232.5 ") + blank +
           blank + line("SUB", "0.0 ") + blank + line("TOT", "1,232.5 ") + blank},
      {"the next group starts with no decimals", typed("1.5+Ty7+"),
       line("   ", "1.5 ") + blank + line("SUB", "1.5 ") + blank + line("TOT", "1.5 ") + blank +
           line("   ", "7 ")},
      {"operation lines with their own decimals", typed("2.5*4=Q"),
       line("MU ", "2.5 ") + line("MU*", "4 ") + line("MU=", "10 ") + line("SQ ", "10 ") +
           line("SQ=", "3.162278 ")},
      {"hexadecimal text in hexadecimal mode", typed("HFF+1A*2=S"),
       hex_line("   ", "FF ") + hex_line("MU ", "1A ") + hex_line("MU*", "2 ") +
           hex_line("MU=", "34 ") + blank + hex_line("SUB", "FF ") + blank},
  };
  expect_journals(cases);
}

// A correction names the line and what it was, as its field showed it; the lines before it are
// already in the journal, and the lines made after it follow.
TEST(Journal, CorrectionsInTheTapeEditor) {
  const JournalCase cases[] = {
      {"the example", [](Calculator& calc) { calc.type("10+20+30+").press(keys::f9).type("25+"); },
       line("   ", "10 ") + line("   ", "20 ") + line("   ", "30 ") + "CHG                  25 " +
           "  line 2, was 20\n"},
      {"the old value with the group's decimals, the new one with the decimals it brings",
       [](Calculator& calc) {
         calc.type("10+20.5+").press(keys::f9).type("7.25-").press(keys::esc).type("1+");
       },
       line("   ", "10 ") + line("   ", "20.5 ") + "CHG                7.25-  line 1, was 10.0\n" +
           line("   ", "1.00 ")},
      {"a negative old value and line numbers past 9",
       [](Calculator& calc) {
         calc.type(repeated("1+", 9)).type("20-5+").press(keys::f9).type("3+");
       },
       repeated(line("   ", "1 "), 9) + line("   ", "20-") + line("   ", "5 ") +
           "CHG                   3   line 10, was 20-\n"},
      {"hexadecimal text in hexadecimal mode",
       [](Calculator& calc) { calc.type("HA+14+").press(keys::f9).type("F+"); },
       hex_line("   ", "A ") + hex_line("   ", "14 ") + "CHG                  F   line 1, was A\n"},
  };
  expect_journals(cases);
}

TEST(Journal, ClearingTheMachine) {
  Calculator calc;
  calc.type("5+").press({keys::f8, "y"}).type("6+").press({keys::f8, "y", keys::f8, "y"}).run();
  EXPECT_EQ(calc.con.journal_port.text, line("   ", "5 ") + "-- cleared --\n" + line("   ", "6 ") +
                                            "-- cleared --\n");  // the empty tape marks nothing
  EXPECT_EQ(calc.m.journaled_lines, 0);
}

// The nearly-full box opens after the power's second line, in the middle of the key; F8 in it
// clears the tape after the lines are in the journal.
TEST(Journal, ClearingFromTheNearlyFullBoxAfterAPower) {
  Calculator calc;
  calc.type(repeated("1+", 994)).type("2X3=").press(keys::f8).run();
  EXPECT_EQ(calc.con.journal_port.text, repeated(line("   ", "1 "), 994) + line("EX ", "2 ") +
                                            line("EX*", "3 ") + "-- cleared --\n");
  EXPECT_EQ(calc.m.tape_count, 0);
}

// The tape lines a journal holds: every entry but the blank lines around them.
int lines_in(const std::string& journal) {
  int lines = 0;
  for (std::size_t at = 0; at < journal.size(); at = journal.find('\n', at) + 1) {
    lines += journal.compare(at, 2, blank) != 0;
  }
  return lines;
}

bool on_screen(const CellScreen& s, std::string_view text) {
  for (int row = 1; row <= CellScreen::rows; ++row) {
    if (s.text(row, 1, CellScreen::columns).find(text) != std::string::npos) return true;
  }
  return false;
}

// Whatever waits for a key, every line made so far is in the journal first: a box may stand for
// hours, and a kill or a lost terminal then loses nothing. Several of these boxes open in the
// middle of the key that made the lines.
TEST(Journal, EveryLineIsInItBeforeTheProgramWaits) {
  struct WaitCase {
    const char* name;
    std::function<void(Calculator&)> keys;  // up to the moment the program waits
    const char* shown;                      // what the waiting box shows
  };
  const std::string tape = repeated("1+", 994);
  const WaitCase cases[] = {
      {"the key loop", typed("5+2.25+"), "Q U E L B E X"},
      {"the clear confirmation", [](Calculator& c) { c.type("5+").press(keys::f8); }, "CLEAR"},
      {"the total confirmation", typed("5+T"), "TOTAL"},
      {"the exit confirmation", [](Calculator& c) { c.type("5+").press(keys::esc); }, "EXIT"},
      {"the tape editor", [](Calculator& c) { c.type("5+2+").press(keys::f9); }, "HIGHLIGHTER"},
      {"the error box after a division by zero", typed("5/0="), "PRESS ANY KEY"},
      {"the printer box",
       [](Calculator& c) {
         c.con.printer_port.fail_after = 0;
         c.type("5+P");
       },
       "PRINTER NOT READY"},
      {"the notice before the colour dialog",
       [](Calculator& c) { c.type("5+").press(keys::alt_c); }, "MUST BE CLEARED"},
      {"the maximum-decimals dialog", [](Calculator& c) { c.type("5+").press(keys::f10); },
       "DECIMAL"},
      {"the maximum-decimals error box",
       [](Calculator& c) { c.type("5+").press(keys::f10).type("99").press(keys::enter); },
       "BETWEEN 0 AND 12"},
      {"the nearly-full box after a pasted column in add mode",
       [](Calculator& c) {
         c.m.add_mode = true;
         c.paste(repeated("1\n", 999));
       },
       "MAXIMUM TAPE ENTRIES"},
      {"the nearly-full box in the middle of a power", typed(tape + "2X3="),
       "MAXIMUM TAPE ENTRIES"},
      {"the full box", typed(repeated("1+", 998) + "T5"), "CLEAR THE MACHINE"},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    c.keys(calc);
    int tape_lines = 0;
    int journal_lines = -1;
    bool shown = false;
    calc.wait(1).act([&](Machine& m, Console&) {
      tape_lines = m.tape_count;
      journal_lines = lines_in(calc.con.journal_port.text);
      shown = on_screen(calc.con.screen, c.shown);
    });
    calc.press(keys::esc).run();
    EXPECT_TRUE(shown);
    EXPECT_GT(tape_lines, 0);
    EXPECT_EQ(journal_lines, tape_lines);
  }
}

}  // namespace
}  // namespace quelbex::testing
