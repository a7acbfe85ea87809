/*
 * Checks the F10 dialog that sets the largest number of decimals a multiply or divide result
 * keeps. The dialog opens on the current setting, default 6, in a two-character field, and Enter
 * or Esc closes it. The tests type into the field, read `max_decimals`, inspect the box and the
 * screen it covers, and check the tones it sounds. A value above twelve opens an error box, and
 * the next key returns to the field with the value left there for correction.
 */
#include "commands/max_decimals.h"

#include <gtest/gtest.h>

#include "console/cp437.h"
#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

struct SettingCase {
  int start;  // the setting before F10
  // Keys pressed once the dialog is open, special keys and characters alike.
  std::vector<std::string_view> keys;
  int result;
};

TEST(MaxDecimals, TheFieldSetsTheMaximum) {
  const SettingCase cases[] = {
      {6, {keys::enter}, 6},
      {6, {"2", keys::enter}, 2},
      {6, {"1", "2", keys::enter}, 12},
      {12, {"7", " ", keys::enter}, 7},
      {6, {" ", " ", keys::enter}, 0},
      {6, {"1", keys::backspace, keys::backspace, "3", keys::enter}, 3},
      {6, {keys::right, "1", keys::enter}, 6},  // 61 is refused, and the Esc after it keeps 6
      {6, {"9", keys::esc}, 6},
      {12, {keys::left, keys::right, "0", keys::enter}, 10},
  };
  for (const SettingCase& c : cases) {
    Calculator calc;
    // 6 needs no set-up because the dialog opens on 6 without a prior F10.
    if (c.start != 6) calc.press(keys::f10).type(std::to_string(c.start)).press(keys::enter);
    calc.press(keys::f10);
    // The field is overwritten from its first column: with start 12, "7" and a blank give "7 " and
    // so 7, two blanks give 0, and left then right end on the second column, where 0 replaces the
    // 2 to give 10.
    for (const std::string_view k : c.keys) calc.press(k);
    // "x" closes an error box if one is open, and Esc then closes the dialog if it is still open.
    calc.press({"x", keys::esc}).type("y").run();  // closes an error box and the dialog, if open
    EXPECT_EQ(calc.m.max_decimals, c.result);
  }
}

TEST(MaxDecimals, TheBoxAndTheScreenItCovers) {
  Calculator calc;
  CellScreen before;
  // The face is captured before F10, so the test can check that Esc restores every cell the box
  // covered.
  calc.type("1+").look([&](const CellScreen& s) { before = s; }).press(keys::f10);
  calc.look([&](const CellScreen& s) {
    EXPECT_EQ(s.text(13, 16, 49), " ENTER NEW MAXIMUM DECIMAL POSITIONS (0 THRU 12) ");
    EXPECT_EQ(s.text(14, 19, 40), "FOR MULTIPLY/DIVIDE FUNCTIONS AND PRESS ");
    EXPECT_EQ(s.cell(14, 59).ch, cp437::enter_arrow);
    EXPECT_EQ(s.text(16, 37, 6), "[ 6  ]");
    EXPECT_EQ(s.text(18, 16, 49), "             (PRESS 'ESC' TO CANCEL)             ");
    EXPECT_EQ(s.cell(12, 15).ch, static_cast<std::uint8_t>(cp437::double_top_left));
    EXPECT_EQ(s.cell(19, 65).ch, static_cast<std::uint8_t>(cp437::double_bottom_right));
    EXPECT_EQ(s.cell(16, 39).attr,
              attribute_of(calc.m.colours.box_text_colour, calc.m.colours.box_back_colour));
    // The cursor starts on the first of the field's two columns, 39 and 40.
    EXPECT_EQ(s.cursor_row(), 16);
    EXPECT_EQ(s.cursor_column(), 39);
  });
  calc.press(keys::esc).run();
  EXPECT_TRUE(same_screen(calc.con.screen, before));
  // The first tone the run hears belongs to the dialog.
  EXPECT_EQ(calc.con.tones.front(), (Tone{600, 0.2}));
}

TEST(MaxDecimals, AValueAboveTwelveIsExplainedAndKeptForCorrection) {
  Calculator calc;
  calc.press(keys::f10).type("13").press(keys::enter);
  calc.look([&](const CellScreen& s) {
    EXPECT_EQ(s.text(18, 21, 40), " VALUE ENTERED MUST BE BETWEEN 0 AND 12 ");
    EXPECT_EQ(s.text(19, 21, 40), "       PRESS ANY KEY TO TRY AGAIN       ");
  });
  // The key that closes the error box is not typed into the field, and the cursor returns to the
  // second column, on the 3.
  calc.type("5").look([&](const CellScreen& s) {
    EXPECT_EQ(s.text(16, 37, 6), "[ 13 ]");  // the closing key is not taken into the field
    EXPECT_EQ(s.text(18, 16, 49), "             (PRESS 'ESC' TO CANCEL)             ");
    EXPECT_EQ(s.cursor_column(), 40);
  });
  // "0" replaces the 3, so the field reads 10.
  calc.type("0").press(keys::enter).run();  // the cursor stood on the 3
  EXPECT_EQ(calc.m.max_decimals, 10);
  // The second tone, longer than the dialog's, belongs to the error box.
  EXPECT_EQ(calc.con.tones.at(1), (Tone{600, 0.3}));
}

// The setting decides how many decimals a result keeps.
TEST(MaxDecimals, ResultsKeepAtMostTheSetDecimals) {
  const std::pair<const char*, std::string_view> cases[] = {
      {"2", "         0.33 "}, {"  ", "            0 "}, {"12", "0.333333333333 "}};
  for (const auto& [setting, entry] : cases) {
    SCOPED_TRACE(setting);
    Calculator calc;
    calc.press(keys::f10).type(setting).press(keys::enter).type("1/3=").run();
    // The entry display is 14 columns, so it shows the last 14 characters: at 12 decimals,
    // "0.333333333333 " is 15 long and loses its leading zero.
    EXPECT_EQ(entry_display(calc), entry.substr(entry.size() - 14));
  }
}

TEST(MaxDecimals, F10DoesNothingInHexadecimalOrWhileAnOperationWaits) {
  for (const char* before : {"H", "6*"}) {
    SCOPED_TRACE(before);
    Calculator calc;
    // With the dialog refused, "2" and Enter go to the calculator itself, and no box text appears
    // on row 13.
    calc.type(before).press(keys::f10).type("2").press(keys::enter).run();
    EXPECT_EQ(calc.m.max_decimals, 6);
    EXPECT_NE(calc.text(13, 16, 10), " ENTER NEW");
  }
}

TEST(MaxDecimals, AClearKeepsTheSetting) {
  Calculator calc;
  // F8 with y clears the tape, and the set 3 survives it.
  calc.press(keys::f10).type("3").press(keys::enter).press(keys::f8).type("y").run();
  EXPECT_EQ(calc.m.max_decimals, 3);
}

}  // namespace
}  // namespace quelbex::testing
