#include "commands/tax.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pictures.h"
#include "tests/support/harness.h"
#include "tests/support/invariants.h"
#include "tests/support/tape_lines.h"

namespace quelbex::testing {
namespace {

// A row of the tape window: the label, a blank, the value field.
std::string window_row(std::string_view label, std::string_view shown) {
  return std::string(label) + " " + field(shown);
}

// The entry display holding a result as the window shows it, without the separators.
std::string entry_of(std::string_view shown) {
  std::string digits(shown);
  std::erase(digits, ',');
  return std::string(14 - digits.size(), ' ') + digits;
}

// The value field of a tape line as the window shows it.
std::string field_of_line(const Calculator& calc, int line) {
  return format_picture(calc.m.tape_value[static_cast<std::size_t>(line)],
                        display_picture(calc.m.tape_decimals[static_cast<std::size_t>(line)]));
}

// The keys that set a rate: its figure, then Alt-V.
void set_rate(Calculator& calc, std::string_view rate) {
  calc.type(rate).press(keys::alt_v);
}

void step_rounding(Calculator& calc, std::size_t steps) {
  for (std::size_t i = 0; i < steps; ++i) calc.press(keys::alt_r);
}

// V or U on an amount at a rate, and the three lines in each rounding (5/4, up, down), each with
// its sign position; the last goes into the entry.
struct TaxCase {
  const char* rate;
  const char* keys;
  std::array<std::array<std::string_view, 3>, 3> lines;  // by rounding: amount, tax, result
};

TEST(Tax, VAddsTheTaxCutToTheAmountsDecimals) {
  const TaxCase cases[] = {
      {"8.25",
       "100V",
       {{{"100.00 ", "8.25 ", "108.25 "},
         {"100.00 ", "8.25 ", "108.25 "},
         {"100.00 ", "8.25 ", "108.25 "}}}},
      {"8.25",
       "19.99V",
       {{{"19.99 ", "1.65 ", "21.64 "},
         {"19.99 ", "1.65 ", "21.64 "},
         {"19.99 ", "1.64 ", "21.63 "}}}},
      // Half-way: 5 % of 10.10 is 0.505; 7.5 % of 8.20 is 0.615, which a double holds just below.
      {"5",
       "10.10V",
       {{{"10.10 ", "0.51 ", "10.61 "},
         {"10.10 ", "0.51 ", "10.61 "},
         {"10.10 ", "0.50 ", "10.60 "}}}},
      {"7.5",
       "8.2V",
       {{{"8.20 ", "0.62 ", "8.82 "}, {"8.20 ", "0.62 ", "8.82 "}, {"8.20 ", "0.61 ", "8.81 "}}}},
      // Three decimals stay three; a whole rate.
      {"7",
       "12.345V",
       {{{"12.345 ", "0.864 ", "13.209 "},
         {"12.345 ", "0.865 ", "13.210 "},
         {"12.345 ", "0.864 ", "13.209 "}}}},
      // A negative amount: its tax rounds away from zero or toward it as a positive one does.
      {"5",
       "-10.10V",
       {{{"10.10-", "0.51-", "10.61-"},
         {"10.10-", "0.51-", "10.61-"},
         {"10.10-", "0.50-", "10.60-"}}}},
      {"0.0001",
       "3V",
       {{{"3.00 ", "0.00 ", "3.00 "}, {"3.00 ", "0.01 ", "3.01 "}, {"3.00 ", "0.00 ", "3.00 "}}}},
      {"99.9999",
       "1234567.89V",
       {{{"1,234,567.89 ", "1,234,566.66 ", "2,469,134.55 "},
         {"1,234,567.89 ", "1,234,566.66 ", "2,469,134.55 "},
         {"1,234,567.89 ", "1,234,566.65 ", "2,469,134.54 "}}}},
  };
  for (const TaxCase& c : cases) {
    for (std::size_t mode = 0; mode < 3; ++mode) {
      SCOPED_TRACE(::testing::Message() << c.keys << " at " << c.rate << "%, rounding " << mode);
      Calculator calc;
      step_rounding(calc, mode);
      set_rate(calc, c.rate);
      calc.type(c.keys).run();
      const auto& [amount, tax, result] = c.lines[mode];
      EXPECT_EQ(calc.text(3, 24, 22), window_row("TX ", amount));
      EXPECT_EQ(calc.text(4, 24, 22), window_row("TAX", tax));
      EXPECT_EQ(calc.text(5, 24, 22), window_row("TX+", result));
      EXPECT_EQ(entry_display(calc), entry_of(result));
      EXPECT_TRUE(calc.con.tones.empty());
      // An operation's lines: the registers are untouched.
      EXPECT_EQ(calc.m.total, 0);
      EXPECT_EQ(calc.m.pending_op, Operation::none);
    }
  }
}

TEST(Tax, UTakesTheTaxOutOfAnAmountThatIncludesIt) {
  const TaxCase cases[] = {
      {"8.25",
       "108.25U",
       {{{"108.25 ", "8.25 ", "100.00 "},
         {"108.25 ", "8.25 ", "100.00 "},
         {"108.25 ", "8.25 ", "100.00 "}}}},
      // 100 / 1.19 is 84.0336...: the amount without tax is cut, the tax is what is left.
      {"19",
       "100U",
       {{{"100.00 ", "15.97 ", "84.03 "},
         {"100.00 ", "15.96 ", "84.04 "},
         {"100.00 ", "15.97 ", "84.03 "}}}},
      // 10.5 / 1.05 is exactly 10: nothing to cut in any rounding.
      {"5",
       "10.5U",
       {{{"10.50 ", "0.50 ", "10.00 "},
         {"10.50 ", "0.50 ", "10.00 "},
         {"10.50 ", "0.50 ", "10.00 "}}}},
      {"7",
       "-12.345U",
       {{{"12.345-", "0.808-", "11.537-"},
         {"12.345-", "0.807-", "11.538-"},
         {"12.345-", "0.808-", "11.537-"}}}},
  };
  for (const TaxCase& c : cases) {
    for (std::size_t mode = 0; mode < 3; ++mode) {
      SCOPED_TRACE(::testing::Message() << c.keys << " at " << c.rate << "%, rounding " << mode);
      Calculator calc;
      step_rounding(calc, mode);
      set_rate(calc, c.rate);
      calc.type(c.keys).run();
      const auto& [amount, tax, result] = c.lines[mode];
      EXPECT_EQ(calc.text(3, 24, 22), window_row("TX ", amount));
      EXPECT_EQ(calc.text(4, 24, 22), window_row("TAX", tax));
      EXPECT_EQ(calc.text(5, 24, 22), window_row("TX-", result));
      EXPECT_EQ(entry_display(calc), entry_of(result));
    }
  }
}

// At 5/4 U takes back out what V added, whatever the amount and the rate: the amount with tax is
// at most half a cent from the exact one. Up and down can do so only where the tax was exact.
TEST(Tax, UUndoesVWhereTheRoundingAllows) {
  const char* rates[] = {"8.25", "7.5", "19", "0.0001", "99.9999", "6.875"};
  const char* amounts[] = {"100", "19.99", ".01", "12.345", "99999.99", "3"};
  for (const char* rate : rates) {
    for (const char* amount : amounts) {
      SCOPED_TRACE(::testing::Message() << amount << " at " << rate << "%");
      Calculator calc;
      set_rate(calc, rate);
      calc.type(amount).type("VU").run();
      ASSERT_EQ(calc.m.tape_count, 7);
      // The line without tax shows what the amount line of V showed.
      EXPECT_EQ(calc.text(5, 24, 22).substr(4), field_of_line(calc, 2));
    }
  }
  for (std::size_t mode : {1u, 2u}) {
    Calculator calc;
    step_rounding(calc, mode);
    set_rate(calc, "8.25");
    calc.type("100VU").run();
    EXPECT_EQ(calc.text(5, 24, 22), window_row("TX-", "100.00 "));
  }
}

// The result is a finished number: + adds it, the next figure replaces it. In add mode V and U
// take a figure keyed without a point in cents, as + does.
TEST(Tax, TheResultIsAddedLikeAnOperationsAndAddModeTakesCents) {
  Calculator calc;
  set_rate(calc, "8.25");
  calc.type("100V+").run();
  EXPECT_EQ(calc.m.total, 108.25);
  EXPECT_EQ(calc.text(16, 3, 18), field("108.25 "));

  Calculator cents;
  set_rate(cents, "10");
  cents.type("A1234V").run();
  EXPECT_EQ(cents.text(3, 24, 22), window_row("TX ", "12.34 "));
  EXPECT_EQ(cents.text(5, 24, 22), window_row("TX+", "13.57 "));
  Calculator keyed_point;
  set_rate(keyed_point, "10");
  keyed_point.type("A12.5U").run();
  EXPECT_EQ(keyed_point.text(3, 24, 22), window_row("TX ", "12.50 "));
  EXPECT_EQ(keyed_point.text(5, 24, 22), window_row("TX-", "11.36 "));
}

// The bell, and nothing else changes: no rate, no figure, an operation waiting, hexadecimal mode.
TEST(Tax, RefusedWithTheBell) {
  const std::string_view alt_v = keys::alt_v;
  struct Case {
    const char* what;
    std::vector<std::string_view> before;  // a rate set, or not
    std::vector<std::string_view> keys;
  };
  const Case cases[] = {
      {"V with no rate", {}, {"100V"}},
      {"U with no rate", {}, {"100U"}},
      {"V with nothing keyed", {"5", alt_v}, {"V"}},
      {"U with a minus alone", {"5", alt_v}, {"-U"}},
      {"V while an operation waits", {"5", alt_v}, {"12*3V"}},
      {"U while an operation waits", {"5", alt_v}, {"12*U"}},
      {"V in hexadecimal", {"5", alt_v}, {"HA0V"}},
      {"U in hexadecimal", {"5", alt_v}, {"HA0U"}},
      {"Alt-V in hexadecimal", {}, {"H5", alt_v}},
      {"Alt-V with no rate to check", {}, {alt_v}},
      {"a rate of 0", {}, {"0", alt_v}},
      {"a rate of 100", {}, {"100", alt_v}},
      {"a rate below 0.0001", {}, {".00009", alt_v}},
      {"a rate with five decimals", {}, {"8.25000", alt_v}},
      {"a negative rate", {}, {"-5", alt_v}},
      {"a rate out of range does not replace the one set", {"5", alt_v}, {"100", alt_v}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Calculator before;
    add_keys(before, c.before);
    add_keys(before, c.keys);
    before.con.script.pop_back();  // all but the refused key
    before.run();

    Calculator calc;
    add_keys(calc, c.before);
    add_keys(calc, c.keys);
    calc.run();
    EXPECT_EQ(calc.con.tones, std::vector<Tone>(1, beep));
    EXPECT_EQ(calc.m.tape_count, before.m.tape_count);
    EXPECT_EQ(calc.m.settings.tax_rate, before.m.settings.tax_rate);
    EXPECT_EQ(calc.m.pending_op, before.m.pending_op);
    EXPECT_EQ(calc.m.entry_text, before.m.entry_text);
    EXPECT_TRUE(same_screen(calc.con.screen, before.con.screen));
  }
}

// Alt-V sets the rate with the decimals keyed and writes it on the tape; with nothing keyed it
// writes the rate in force, as a check. The entry is emptied either way.
TEST(Tax, AltVSetsTheRateAndWritesItsLine) {
  Calculator calc;
  calc.type("7").press(keys::alt_v).type("8.250").press({keys::alt_v, keys::alt_v}).run();
  ASSERT_EQ(calc.m.tape_count, 3);
  EXPECT_EQ(calc.text(3, 24, 22), window_row("RT%", "7 "));
  EXPECT_EQ(calc.text(4, 24, 22), window_row("RT%", "8.250 "));
  EXPECT_EQ(calc.text(5, 24, 22), window_row("RT%", "8.250 "));
  EXPECT_EQ(entry_display(calc), empty_entry);
  EXPECT_EQ(calc.m.settings.tax_rate, (TaxRate{8.25, 3}));
  EXPECT_EQ(calc.m.total, 0);
  EXPECT_TRUE(calc.con.tones.empty());

  // Clearing the machine keeps the rate, and the rounding.
  Calculator cleared;
  cleared.type("7").press({keys::alt_v, keys::alt_r, keys::f8}).type("y").press(keys::alt_v).run();
  EXPECT_EQ(cleared.m.tape_count, 1);
  EXPECT_EQ(cleared.text(5, 24, 22), window_row("RT%", "7 "));
  EXPECT_EQ(cleared.m.settings.rounding, Rounding::up);

  // A result in the entry is a figure like a keyed one; add mode takes the rate as keyed.
  Calculator result;
  result.type("33/4=").press(keys::alt_v).type("A5").press(keys::alt_v).run();
  EXPECT_EQ(result.text(4, 24, 22), window_row("RT%", "8.25 "));
  EXPECT_EQ(result.text(5, 24, 22), window_row("RT%", "5 "));
}

// A result that does not fit, as = meets one: the result line is 0 and the box says so.
TEST(Tax, AResultTooLargeIsRefusedAsEqualsRefusesOne) {
  Calculator calc;
  std::string message;
  set_rate(calc, "99.9999");
  calc.type("-999999999999V").look([&](const CellScreen& s) { message = error_box_row(s, 13); });
  calc.type("x7").run();
  EXPECT_EQ(message, "         RESULT EXCEEDS MAXIMUM SIZE          ");
  ASSERT_EQ(calc.m.tape_count, 4);
  EXPECT_EQ(calc.m.tape_value[4], 0);
  EXPECT_EQ(calc.m.tape_decimals[4], 0);
  EXPECT_EQ(calc.m.pending_op, Operation::none);
  EXPECT_EQ(entry_display(calc), "            7 ");
}

// On paper and in the journal the lines read as on the screen, with no blank lines around them.
TEST(Tax, PrintedAndJournaled) {
  Calculator calc;
  set_rate(calc, "8.25");
  calc.type("100V").type("108.25U").type("P").run();
  const std::string lines[][2] = {{"RT%", "8.25 "},   {"TX ", "100.00 "}, {"TAX", "8.25 "},
                                  {"TX+", "108.25 "}, {"TX ", "108.25 "}, {"TAX", "8.25 "},
                                  {"TX-", "100.00 "}};
  std::string paper;
  std::string journal;
  for (const auto& [label, shown] : lines) {
    paper += printed(label, shown);
    journal += line(label, shown);
  }
  EXPECT_EQ(calc.con.printer_port.bytes, paper);
  EXPECT_EQ(calc.con.journal_port.text, journal);
}

// The editor changes neither a tax line nor a rate line.
TEST(Tax, TheEditorLeavesTaxAndRateLinesAlone) {
  for (const int ups : {0, 1, 2, 3}) {
    SCOPED_TRACE(ups);
    Calculator calc;
    std::string message;
    set_rate(calc, "8.25");
    calc.type("100V").press(keys::f9);
    for (int i = 0; i < ups; ++i) calc.press(keys::up);
    calc.type("5").look([&](const CellScreen& s) { message = s.text(18, 28, 48); });
    calc.type("x+").press(keys::esc).run();
    EXPECT_EQ(message, " UNCHANGEABLE ENTRY - PRESS ANY KEY TO CONTINUE ");
    EXPECT_EQ(calc.m.tape_value[1], 8.25);
    EXPECT_EQ(calc.m.tape_value[2], 100);
    EXPECT_EQ(calc.m.tape_value[3], 8.25);
    EXPECT_EQ(calc.m.tape_value[4], 108.25);
  }
}

struct GuardCase {
  const char* name;
  const char* rate;              // set first, or empty
  std::string fill;              // the keys that bring the tape to its length
  std::string_view key;          // the key that meets the guards, or does not
  std::string box;               // row 13 of the box it meets, or empty
  std::string then;              // keys after it
  int lines;                     // on the tape at the end
  std::vector<TapeCode> ending;  // its last lines
};

// V and U write three lines: like the other operations they start only with room for them and
// for the lines that close a total, one more while the item count is on. Alt-V writes one, like
// #. A tax's lines are not items of the count.
TEST(Tax, TheTapeGuardsKeepRoomForTheLines) {
  const std::string nearly_full = " MAXIMUM TAPE ENTRIES ";
  const OperationCodes plus = operation_codes(Operation::tax_plus);
  const TapeCode count = TapeCode::item_count;
  const std::vector<TapeCode> tax = {plus.first, plus.second, plus.result};
  const std::vector<TapeCode> closing = {count, TapeCode::subtotal, TapeCode::total};
  const std::vector<TapeCode> closed_tax = {plus.first, plus.second,        plus.result,
                                            count,      TapeCode::subtotal, TapeCode::total};
  const GuardCase cases[] = {
      {"V at 994", "5", repeated("1+", 993), "2V", "", "", 997, tax},
      {"V at 995", "5", repeated("1+", 994), "2V", nearly_full, "", 995, {TapeCode::amount}},
      {"Alt-V at 997",
       "",
       repeated("1+", 997) + "5",
       keys::alt_v,
       "",
       "",
       998,
       {TapeCode::tax_rate}},
      {"V at 993 with the count", "5", "K" + repeated("1+", 992), "2V", "", "Ty", 999, closed_tax},
      {"V at 994 with the count", "5", "K" + repeated("1+", 993), "2V", nearly_full, "t", 997,
       closing},
      {"the count switched on after V at 994", "5", repeated("1+", 993) + "2VK", "T", "", "", 1000,
       closed_tax},
      {"Alt-V at 996 with the count",
       "",
       "K" + repeated("1+", 996) + "5",
       keys::alt_v,
       "",
       "T",
       1000,
       {TapeCode::tax_rate, count, TapeCode::subtotal, TapeCode::total}},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    std::string box;
    if (*c.rate != '\0') set_rate(calc, c.rate);
    add_keys(calc, std::array<std::string_view, 2>{c.fill, c.key});
    calc.look([&](const CellScreen& s) { box = s.text(13, 10, 22); });
    calc.press(idle).type(c.then).run();
    const Machine& m = calc.m;
    EXPECT_EQ(box == nearly_full ? box : "", c.box);
    EXPECT_EQ(m.tape_count, c.lines);
    const std::vector<TapeCode> codes = tape_codes(m);
    const std::vector<TapeCode> ending(codes.end() - static_cast<long>(c.ending.size()),
                                       codes.end());
    EXPECT_EQ(ending, c.ending);
    // Each count line holds the amounts since the last total, and no tax line among them.
    EXPECT_EQ(broken_invariant(m, calc.con.screen), "");
  }
}

}  // namespace
}  // namespace quelbex::testing
