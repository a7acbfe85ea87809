/*
 * Checks the H and M keys that switch between hexadecimal and decimal modes. The tests type keys
 * into a `Calculator`, sometimes capture the face with `look` while in hexadecimal mode, and
 * compare the entry display, the registers, the mode label, the A to F key caps and the tape
 * values. Values keep their decimal worth across a switch: the display drops the fraction in
 * hexadecimal, and a switch back shows it again.
 */
#include <gtest/gtest.h>

#include "console/cp437.h"
#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

// What the entry display shows after keys that switch the mode.
struct EntryCase {
  const char* keys;
  std::string_view entry;  // columns 30 to 43
  // Digits after the point the entry holds; every case expects 0.
  int decimals;
};

TEST(Hex, SwitchingModesConvertsTheEntry) {
  const EntryCase cases[] = {
      {"255H", "           FF ", 0},   {"255HM", "          255 ", 0},
      {"12.75H", "            C ", 0}, {"12.75HM", "           12 ", 0},  // the fraction is gone
      {".5H", "            0 ", 0},    {"-255H", "           FF-", 0},
      {"-255HM", "          255-", 0}, {"HFFFFFFFFFFM", "1099511627775 ", 0},
      {"Hab", "           AB ", 0},    {"H1.", "            1 ", 0},  // no point in hexadecimal
  };
  // In "HFFFFFFFFFFM", ten F digits are 16^10 - 1 = 1099511627775, shown whole in decimal.
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.keys);
    Calculator calc;
    calc.type(c.keys).run();
    EXPECT_EQ(entry_display(calc), c.entry);
    EXPECT_EQ(calc.m.entry_decimals, c.decimals);
  }
}

TEST(Hex, AnEleventhCharacterBeeps) {
  Calculator calc;
  // The entry takes ten characters, right-aligned in a 13-character text, so A and B beep: two
  // tones.
  calc.type("H1234567890AB").run();
  EXPECT_EQ(calc.m.entry_text, "   1234567890");
  EXPECT_EQ(calc.con.tones.size(), 2u);
  // Once the entry is full, keys that are no digits beep too; L still clears it.
  Calculator full;
  // Z and G beep once the entry is full, and L still clears it to thirteen blanks.
  full.type("H1234567890ZGL").run();
  EXPECT_EQ(full.con.tones.size(), 2u);
  EXPECT_EQ(full.m.entry_text, std::string(13, ' '));
}

TEST(Hex, TheLabelTheKeyCapsAndTheRegistersFollowTheMode) {
  Calculator calc;
  std::string caps_in_hex;
  // 10.5 goes to the register that "+" adds into and, by F1, to memory; in hexadecimal both show
  // A, with the fraction dropped from view.
  calc.type("10.5+").press(keys::f1).type("H");
  calc.look([&](const CellScreen& s) {
    caps_in_hex = s.text(22, 23, 28);
    EXPECT_EQ(s.text(7, 24, 4), " HEX");
    EXPECT_EQ(s.text(11, 3, 18), field("A "));
    EXPECT_EQ(s.text(16, 3, 18), field("A "));
    EXPECT_EQ(s.text(5, 28, 18), field("A "));
    EXPECT_EQ(s.cell(22, 24).attr, attribute_of(calc.m.colours.display_colour, 0));
    EXPECT_EQ(s.cell(22, 23).attr, attribute_of(calc.m.colours.outline_colour, 0));
    EXPECT_EQ(s.cell(21, 23).ch, static_cast<std::uint8_t>(cp437::single_top_left));
  });
  calc.type("M").run();
  const std::string vertical(1, cp437::single_vertical);
  // Row 22 shows the A to F key caps, each between single vertical lines, two blanks apart; back
  // in decimal mode rows 21 to 23 are blank.
  EXPECT_EQ(caps_in_hex, vertical + "A" + vertical + "  " + vertical + "B" + vertical + "  " +
                             vertical + "C" + vertical + "  " + vertical + "D" + vertical + "  " +
                             vertical + "E" + vertical + "  " + vertical + "F" + vertical);
  EXPECT_EQ(calc.text(7, 24, 4), "    ");
  EXPECT_EQ(calc.text(11, 3, 18), field("10.5 "));
  EXPECT_EQ(calc.text(5, 28, 18), field("10.5 "));
  for (int row = 21; row <= 23; ++row) EXPECT_EQ(calc.text(row, 23, 28), blanks(28));
}

TEST(Hex, APendingOperationTakesAHexadecimalSecondOperand) {
  Calculator calc;
  // After H the second operand 10 is sixteen, so 3 * 16 = 48, which shows as 30 under the MU=
  // label.
  calc.type("3*H10=").run();
  EXPECT_EQ(calc.m.tape_value[2], 16);
  EXPECT_EQ(calc.m.tape_value[3], 48);
  EXPECT_EQ(entry_display(calc), "           30 ");
  EXPECT_EQ(calc.text(5, 24, 22), "MU= " + field("30 "));
}

TEST(Hex, ATotalJustTakenIsRedrawnInTheGroupsDecimals) {
  Calculator calc;
  // 1.5 + 2 = 3.5; in hexadecimal the 2 and the total 3 show without fractions, and M brings back
  // one decimal for the whole group.
  calc.type("1.5+2+Ty").type("H").look([&](const CellScreen& s) {
    EXPECT_EQ(s.text(3, 28, 18), field("2 "));
    EXPECT_EQ(s.text(5, 24, 22), "TOT " + field("3 "));
  });
  calc.type("M").run();
  EXPECT_EQ(calc.text(2, 28, 18), field("1.5 "));
  EXPECT_EQ(calc.text(5, 24, 22), "TOT " + field("3.5 "));
}

TEST(Hex, AnElevenDigitResultKeepsItsValue) {
  // 16^10 is the first value with eleven hexadecimal digits.
  Calculator calc;
  // 100000 hex is 16^5, so the product is 16^10: eleven hexadecimal digits, 1099511627776 in
  // decimal.
  calc.type("H100000*100000=").look([&](const CellScreen& s) {
    EXPECT_EQ(entry_display(s), "  10000000000 ");
  });
  calc.type("M").run();
  EXPECT_EQ(entry_display(calc), "1099511627776 ");
}

TEST(Hex, AClearKeepsTheMode) {
  Calculator calc;
  // F8 with y clears the tape and registers but leaves hexadecimal mode on, so A is taken as a
  // digit.
  calc.type("H").press(keys::f8).type("yA").run();
  EXPECT_EQ(calc.text(7, 24, 4), " HEX");
  EXPECT_EQ(entry_display(calc), "            A ");
  EXPECT_EQ(calc.text(16, 3, 18), field("0 "));
}

}  // namespace
}  // namespace quelbex::testing
