#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.h"
#include "tests/support/tape_lines.h"

namespace quelbex::testing {
namespace {

using Texts = std::vector<std::string>;
const std::vector<Tone> no_tones;
const std::vector<Tone> one_beep(1, beep);

// Types the keys, then the copying key, looking at the screen just before that key; the copying
// key must leave it exactly so.
void copy_after(Calculator& calc, std::string_view keys, std::string_view copy_key) {
  CellScreen before;
  calc.type(keys).look([&](const CellScreen& s) { before = s; }).type(copy_key).run();
  EXPECT_TRUE(same_screen(calc.con.screen, before));
}

struct EntryCase {
  const char* name;
  std::string keys;    // then Y
  std::string copied;  // empty: nothing to copy, the bell
};

// Y copies the figure as the entry shows it, without its blanks, the minus in front.
TEST(CopyEntry, TheFigureAsTheEntryShowsIt) {
  const EntryCase cases[] = {
      {"keyed", "1234.5", "1234.5"},
      {"keyed negative", "-1234.5", "-1234.5"},
      {"a point keyed first", ".5", ".5"},
      {"a point keyed last", "12.", "12."},
      {"a zero keyed", "0", "0"},
      {"thirteen characters", "123456789012.", "123456789012."},
      {"a result", "12*3=", "36"},
      {"a result with decimals", "1/8=", "0.125"},
      {"a negative result", "5*-2.5=", "-12.5"},
      {"hexadecimal keyed", "Hff", "FF"},
      {"a hexadecimal result", "HA*-2=", "-14"},
      {"a figure brought into hexadecimal", "-300H", "-12C"},
      {"the second operand of an operation", "12*3", "3"},
      {"nothing keyed", "", ""},
      {"after an addition", "5+", ""},
      {"a lone minus", "-", ""},
      {"a lone point", ".", ""},
      {"an operation waits", "12*", ""},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    copy_after(calc, c.keys, "y");
    EXPECT_EQ(calc.con.copied, c.copied.empty() ? Texts{} : Texts{c.copied});
    EXPECT_EQ(calc.con.tones, c.copied.empty() ? one_beep : no_tones);
  }
}

// W copies the tape as P prints it, with plain line ends and without the form feeds.
TEST(CopyTape, AsPrintedWithPlainLineEnds) {
  Calculator calc;
  copy_after(calc, "1234.50+2-S", "W");
  EXPECT_EQ(calc.con.copied, Texts{line("   ", "1,234.50 ") + line("   ", "2.00-") + " \n" +
                                   line("SUB", "1,232.50 ") + " \n"});
  EXPECT_EQ(calc.con.tones, no_tones);
}

// The printer's bytes with LF line ends, and without the form feed between pages.
std::string without_form_feeds(std::string_view printed) {
  std::string out;
  for (std::size_t end; (end = printed.find("\r\n")) != std::string_view::npos;) {
    if (printed.substr(0, end) != "\f") out += std::string(printed.substr(0, end)) + "\n";
    printed.remove_prefix(end + 2);
  }
  return out + std::string(printed);
}

// On every kind of tape the copy is the printout, line for line.
TEST(CopyTape, EveryTapeAsPIsPrintsIt) {
  const struct {
    const char* name;
    std::string keys;  // then W and P
  } cases[] = {
      {"amounts", "1+2.5+3-"},
      {"totals and groups of their own decimals", "1.25+2+Ty3+4+Ty"},
      {"a grand total and a reference", "5+Ty7+TyG1001#"},
      {"operation lines", "3*4=2/8="},
      {"a form feed past 60 lines", repeated("1+", 70) + "S" + repeated("2+", 70) + "Ty"},
      {"hexadecimal", "255+12.5+SH"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    calc.type(c.keys).type("WP").run();
    const std::string& printed = calc.con.printer_port.bytes;
    ASSERT_EQ(calc.con.copied.size(), 1u);
    EXPECT_EQ(calc.con.copied[0], without_form_feeds(printed));
    EXPECT_EQ(calc.con.copied[0].find('\f'), std::string::npos);
  }
  // The 70 lines of the long tape span two pages: the copy has the form feed's line end too few.
  Calculator calc;
  calc.type(repeated("1+", 70)).type("WP").run();
  EXPECT_NE(calc.con.printer_port.bytes.find("\f\r\n"), std::string::npos);
  EXPECT_EQ(calc.con.copied[0], repeated(line("   ", "1 "), 70));
}

TEST(CopyTape, AnEmptyTapeSoundsTheBell) {
  for (const char* keys : {"", "5+Ty", "12"}) {
    SCOPED_TRACE(keys);
    Calculator calc;
    calc.type(keys).press(keys::f8).type("y");
    copy_after(calc, "", "w");
    EXPECT_EQ(calc.con.copied, Texts{});
    EXPECT_EQ(calc.con.tones, one_beep);
  }
}

struct MomentCase {
  const char* name;
  std::vector<std::string> keys;  // then the copying key
  std::string copy_key;
  std::size_t copied;  // how many texts went to the clipboard
};

// Y and W act before the tape guards and whatever waits, and leave the machine and the face as
// they are: an operation still waits, a full tape opens no box, a total taken stays in view and
// a tape window scrolled back stays where it is.
TEST(CopyOut, LeavesEverythingAsItStands) {
  const std::string full_tape = repeated("1+", 998) + "T";  // the total makes 1000 lines
  const std::string up(keys::up);
  const MomentCase cases[] = {
      {"Y, an operation waiting", {"12*3"}, "Y", 1},
      {"W, an operation waiting", {"12*3"}, "W", 1},
      {"W on a full tape", {full_tape}, "W", 1},
      {"Y with nothing on a full tape", {full_tape}, "Y", 0},
      {"W on a nearly full tape", {repeated("1+", 998)}, "W", 1},
      {"Y after a total", {"5+Ty"}, "Y", 0},
      {"W after a total", {"5+Ty"}, "W", 1},
      {"Y scrolled back", {"1+2+3+4+5+6+7", up, up}, "Y", 1},
      {"W scrolled back", {"1+2+3+4+5+6+", up, up}, "W", 1},
  };
  for (const MomentCase& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    Machine before;
    add_keys(calc, c.keys);
    calc.act([&](Machine& m, Console&) { before = m; });
    copy_after(calc, "", c.copy_key);
    EXPECT_EQ(calc.con.copied.size(), c.copied);
    EXPECT_EQ(calc.m.tape_count, before.tape_count);
    EXPECT_EQ(calc.m.pending_op, before.pending_op);
    EXPECT_EQ(calc.m.entry_text, before.entry_text);
    EXPECT_EQ(calc.m.total_taken, before.total_taken);
    EXPECT_EQ(calc.m.review_line, before.review_line);
  }
}

// A total just taken stays in view through a copy; the next ordinary key still blanks the window.
TEST(CopyOut, TheNextOrdinaryKeyStillBlanksATotal) {
  Calculator calc;
  calc.type("5+Ty").type("YW").look(
      [](const CellScreen& s) { EXPECT_EQ(s.text(5, 24, 22), "TOT " + field("5 ")); });
  calc.type("7").run();
  for (int row = 2; row <= 5; ++row) EXPECT_EQ(calc.text(row, 24, 22), blank_row) << row;
  EXPECT_EQ(calc.con.copied.size(), 1u);
}

}  // namespace
}  // namespace quelbex::testing
