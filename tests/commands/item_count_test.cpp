#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/harness.h"
#include "tests/support/invariants.h"
#include "tests/support/tape_lines.h"

namespace quelbex::testing {
namespace {

constexpr TapeCode item_count = TapeCode::item_count;
constexpr TapeCode subtotal = TapeCode::subtotal;
constexpr TapeCode total = TapeCode::total;
const std::string f1{keys::f1};
const std::string f2{keys::f2};
const std::string f3{keys::f3};
const std::string f4{keys::f4};
const std::string f8{keys::f8};
const std::string f9{keys::f9};
const std::string up{keys::up};
const std::string esc{keys::esc};

// A key list in which "paste:" introduces a pasted text.
void script(Calculator& calc, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    if (key.starts_with("paste:")) {
      calc.paste(key.substr(6));
    } else if (keys::is_special(key)) {
      calc.press(key);
    } else {
      calc.type(key);
    }
  }
}

// The same keys with every K taken out: the run that the item count must not change otherwise.
std::vector<std::string> without_k(std::vector<std::string> keys) {
  for (std::string& key : keys) {
    if (keys::is_special(key) || key.starts_with("paste:")) continue;
    std::erase_if(key, [](char c) { return c == 'K' || c == 'k'; });
  }
  return keys;
}

struct Line {
  TapeCode code;
  double value;
  bool operator==(const Line&) const = default;
};
void PrintTo(const Line& line, std::ostream* os) {
  *os << '\'' << static_cast<char>(line.code) << "' " << line.value;
}

std::vector<Line> tape_lines(const Machine& m) {
  std::vector<Line> lines;
  for (int k = 1; k <= m.tape_count; ++k) lines.push_back({m.tape_code[k], m.tape_value[k]});
  return lines;
}

struct CountCase {
  const char* name;
  std::vector<std::string> keys;
  std::vector<double> counts;  // the NO. lines, in tape order
  bool started_on = false;     // --item-count
};

// S and T write the number of items since the last total before their SUB line: each amount
// added with + or -, F2 to F4, or pasted. Nothing else on the tape, in the registers or on the
// face is other than the same keys give without the count.
TEST(ItemCount, SubtotalsAndTotalsCountTheItemsSinceTheLastTotal) {
  const CountCase cases[] = {
      {"+ and a total", {"K5+7+Ty"}, {2}},
      {"a sub-total, then the total counts from the last total", {"K1+2+S3-Ty"}, {2, 3}},
      {"a minus keyed first and an empty +", {"K-4++S"}, {2}},
      {"F2 to F4 add items, F1 none", {"K10", f1, "5", f2, "3", f3, f4, "S"}, {3}},
      {"each pasted figure", {"K", "paste:1\n2.50\t-3", "S"}, {3}},
      {"operations, references, grand totals and functions are not items",
       {"K2*3=+7#5+TyG9QS"},
       {2, 0}},
      {"each total starts the count again", {"K1+Ty2+3+Ty"}, {1, 2}},
      {"switched on just before the total", {"1+2+KTy"}, {2}},
      {"switched off again", {"K1+kTy"}, {}},
      {"F8 keeps it on", {"K5+", f8, "y", "3+Ty"}, {1}},
      {"S on an empty tape", {"KS"}, {0}},
      {"hexadecimal mode", {"KHA+B+S"}, {2}},
      {"started on", {"5+5+Ty"}, {2}, true},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    calc.m.item_count = c.started_on;
    script(calc, c.keys);
    calc.run();
    Calculator plain;
    script(plain, without_k(c.keys));
    plain.run();

    const Machine& m = calc.m;
    std::vector<double> counts;
    std::vector<Line> others;
    for (int k = 1; k <= m.tape_count; ++k) {
      if (m.tape_code[k] != item_count) {
        others.push_back({m.tape_code[k], m.tape_value[k]});
        continue;
      }
      counts.push_back(m.tape_value[k]);
      EXPECT_EQ(m.tape_code[k + 1], subtotal) << "line " << k;
      EXPECT_EQ(m.tape_decimals[k], 0) << "line " << k;
    }
    EXPECT_EQ(counts, c.counts);
    EXPECT_EQ(others, tape_lines(plain.m));
    EXPECT_EQ(m.subtotal, plain.m.subtotal);
    EXPECT_EQ(m.total, plain.m.total);
    EXPECT_EQ(m.memory_value, plain.m.memory_value);
    EXPECT_EQ(calc.text(7, 24, 20), plain.text(7, 24, 20));  // the entry, and no mode label
    EXPECT_EQ(calc.text(11, 3, 18), plain.text(11, 3, 18));
    EXPECT_EQ(calc.text(16, 3, 18), plain.text(16, 3, 18));
    EXPECT_TRUE(calc.con.tones.empty());
    EXPECT_EQ(broken_invariant(m, calc.con.screen), "");
  }
}

// The window shows NO. with the count as a whole number, its digits together; the amounts around
// it line up on the group's decimals, which never reach the count.
TEST(ItemCount, TheWindowShowsTheCountWithoutDecimals) {
  Calculator calc;
  calc.type("K5+7+T").type("y").run();
  EXPECT_EQ(calc.text(3, 24, 22), "NO. " + field("2 "));
  EXPECT_EQ(calc.text(4, 24, 22), "SUB " + field("12 "));
  EXPECT_EQ(calc.text(5, 24, 22), "TOT " + field("12 "));

  Calculator decimals;
  decimals.type("K5+S1.25+").run();
  EXPECT_EQ(decimals.text(2, 24, 22), "    " + field("5.00 "));
  EXPECT_EQ(decimals.text(3, 24, 22), "NO. " + field("1 "));
  EXPECT_EQ(decimals.text(4, 24, 22), "SUB " + field("5.00 "));
  EXPECT_EQ(decimals.text(5, 24, 22), "    " + field("1.25 "));
}

// On paper and in the journal NO. is a line like any other, before the blank line of the SUB.
TEST(ItemCount, PrintedAndJournaled) {
  Calculator calc;
  calc.type("K1234+5.5+TyP").run();
  EXPECT_EQ(calc.con.printer_port.bytes,
            printed("   ", "1,234.0 ") + printed("   ", "5.5 ") + printed("NO.", "2 ") + " \r\n" +
                printed("SUB", "1,239.5 ") + " \r\n" + printed("TOT", "1,239.5 ") + " \r\n");
  EXPECT_EQ(calc.con.journal_port.text, line("   ", "1,234 ") + line("   ", "5.5 ") +
                                            line("NO.", "2 ") + " \n" + line("SUB", "1,239.5 ") +
                                            " \n" + line("TOT", "1,239.5 ") + " \n");
}

struct CorrectionCase {
  const char* name;
  std::vector<std::string> keys;
  std::vector<Line> tape;
};

// A correction changes a value, not the count: an amount set to 0 stays an item. The NO. line
// cannot be changed.
TEST(ItemCount, TheEditorChangesValuesNotTheCount) {
  const CorrectionCase cases[] = {
      {"deleted before the total",
       {"K5+7+", f9, "0+", esc, "Ty"},
       {{TapeCode::amount, 0}, {TapeCode::amount, 7}, {item_count, 2}, {subtotal, 7}, {total, 7}}},
      {"deleted after the total",
       {"K5+7+Ty", f9, up, up, "0+", esc},
       {{TapeCode::amount, 5}, {TapeCode::amount, 0}, {item_count, 2}, {subtotal, 5}, {total, 5}}},
  };
  for (const CorrectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    script(calc, c.keys);
    calc.run();
    EXPECT_EQ(tape_lines(calc.m), c.tape);
    EXPECT_TRUE(calc.con.tones.empty());
    EXPECT_EQ(broken_invariant(calc.m, calc.con.screen), "");
  }

  Calculator calc;
  std::string message;
  calc.type("K5+7+S").press(f9).type("9");  // the bar holds the NO. line
  calc.look([&](const CellScreen& s) { message = s.text(18, 28, 48); });
  calc.type("x").type("+").press(esc).run();
  EXPECT_EQ(message, " UNCHANGEABLE ENTRY - PRESS ANY KEY TO CONTINUE ");
  EXPECT_EQ(calc.m.tape_value[3], 2);
  EXPECT_EQ(calc.con.tones, std::vector<Tone>(2, beep));
}

struct GuardCase {
  const char* name;
  std::string fill;  // the keys that bring the tape to its length
  std::string key;
  std::string box;               // row 13 of the box the key meets, or empty
  std::string then;              // keys after it
  int lines;                     // on the tape at the end
  std::vector<TapeCode> ending;  // its last lines
};

// While the count is on a total needs three lines, and the guards keep room for them: the
// nearly-full box from 997 lines (994 for an operation, 996 for S, which writes two), and a total
// that no longer fits, once the count was switched on at 998 lines, meets the full box.
TEST(ItemCount, TheTapeGuardsKeepRoomForTheCountLine) {
  const std::string nearly_full = " MAXIMUM TAPE ENTRIES ";
  const std::string full = " PLEASE PRESS 'F8' TO ";
  const std::vector<TapeCode> closing = {item_count, subtotal, total};
  const GuardCase cases[] = {
      {"+ reaches 997", "K" + repeated("1+", 996), "+", "", "", 997, {TapeCode::amount}},
      {"+ at 997", "K" + repeated("1+", 997), "+", nearly_full, "t", 1000, closing},
      {"T at 997 totals without asking", "K" + repeated("1+", 997), "T", "", "", 1000, closing},
      {"S at 996 would leave no room", "K" + repeated("1+", 996), "S", nearly_full, "T", 999,
       closing},
      {"S at 995", "K" + repeated("1+", 995), "S", "", "", 997, {item_count, subtotal}},
      {"an operation at 994", "K" + repeated("1+", 994), "*", nearly_full, "", 994, {}},
      {"an operation at 993", "K" + repeated("1+", 993), "*", "", "", 994, {TapeCode('A')}},
      {"switched on at 998", repeated("1+", 998) + "K", "T", full, "T", 998, {}},
      {"and off again", repeated("1+", 998) + "Kk", "T", "", "", 1000, {subtotal, total}},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    std::string box;
    calc.type(c.fill).type(c.key).look([&](const CellScreen& s) { box = s.text(13, 10, 22); });
    calc.press(idle).type(c.then).run();
    const Machine& m = calc.m;
    EXPECT_EQ(box == nearly_full || box == full ? box : "", c.box);
    EXPECT_EQ(m.tape_count, c.lines);
    const std::vector<TapeCode> codes = tape_codes(m);
    const std::vector<TapeCode> ending(codes.end() - static_cast<long>(c.ending.size()),
                                       codes.end());
    EXPECT_EQ(ending, c.ending);
    EXPECT_EQ(broken_invariant(m, calc.con.screen), "");
  }
}

// K is a mode key: taken while an operation waits, in hexadecimal mode, with a closed group in
// view and on a full tape, changing no cell of the face.
TEST(ItemCount, KChangesNothingOnTheFace) {
  const std::pair<const char*, std::string> states[] = {
      {"an operation waits", "5*"},
      {"hexadecimal mode", "HA"},
      {"a total just taken", "5+Ty"},
      {"a full tape", repeated("1+", 998) + "T"},
  };
  for (const auto& [what, keys] : states) {
    SCOPED_TRACE(what);
    Calculator calc;
    CellScreen before;
    int total_taken = 0;
    calc.type(keys).look([&](const CellScreen& s) {
      before = s;
      total_taken = calc.m.total_taken;
    });
    calc.type("K").run();
    EXPECT_TRUE(same_screen(calc.con.screen, before));
    EXPECT_TRUE(calc.m.item_count);
    EXPECT_EQ(calc.m.total_taken, total_taken);
    EXPECT_TRUE(calc.con.tones.empty());
  }
}

}  // namespace
}  // namespace quelbex::testing
