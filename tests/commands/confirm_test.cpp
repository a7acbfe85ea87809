/*
 * Checks the two yes/no boxes, clear on F8 and exit on Esc: their text and cursor, that N, n or
 * Enter restores the screen cell for cell, that other keys are dropped while a box waits, and what
 * Y does in each.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.h"
#include "tests/support/screen_text.h"

namespace quelbex::testing {
namespace {

TEST(Confirm, BoxesShowTheirQuestion) {
  struct Case {
    std::string_view key;
    const char* message;
  };
  const Case cases[] = {
      {keys::f8, " SURE YOU WISH TO CLEAR (Y/N)?  N "},
      {keys::esc, "  SURE YOU WISH TO EXIT (Y/N)?  N "},
  };
  for (const Case& c : cases) {
    Calculator calc;
    calc.press(c.key).run();
    const std::vector<std::string> box = double_box({c.message});
    EXPECT_EQ(box_at(calc.con.screen, box), box);
    // Foreground 14 on background 1, written as foreground plus 16 times background.
    EXPECT_EQ(calc.attr(13, 20), 14 + 16 * 1);
    EXPECT_EQ(calc.con.screen.cursor_row(), 13);
    EXPECT_EQ(calc.con.screen.cursor_column(), 42);
    EXPECT_TRUE(calc.con.screen.cursor_visible());
  }
}

// Answering No, by any of its keys, leaves no trace on the screen.
TEST(Confirm, NoRestoresTheScreenExactly) {
  Calculator before;
  before.run();
  for (const std::string_view answer :
       {keys::enter, std::string_view("n"), std::string_view("N")}) {
    for (const std::string_view key : {keys::f8, keys::esc}) {
      Calculator calc;
      calc.press({key, answer}).run();
      EXPECT_TRUE(same_screen(calc.con.screen, before.con.screen));
    }
  }
}

TEST(Confirm, OtherKeysAreIgnoredWhileTheBoxWaits) {
  Calculator calc;
  // The second Esc, the letter x, F1, the up arrow and the digit 7 all leave the exit box waiting,
  // with its question unchanged.
  calc.press({keys::esc, keys::esc, "x", keys::f1, keys::up, "7"}).run();
  EXPECT_EQ(calc.text(13, 10, 34), "  SURE YOU WISH TO EXIT (Y/N)?  N ");
}

TEST(Confirm, ExitClearsTheScreenToLightGreyAndEnds) {
  for (const char* yes : {"y", "Y"}) {
    Calculator calc;
    calc.press({keys::esc, yes, "1"}).run();
    EXPECT_TRUE(calc.m.program_ended);
    // Keys are read from index 0: Esc and the yes are at 0 and 1, so a next_key of 2 means the
    // trailing "1" was never read.
    EXPECT_EQ(calc.con.next_key, 2u) << "no key is read after the exit";
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        // Every one of the 25 × 80 cells must be a space in attribute 7.
        ASSERT_EQ(calc.con.screen.cell(row, column), (Cell{' ', 7})) << row << "," << column;
      }
    }
  }
}

TEST(Confirm, ClearKeepsModeAndSettingsAndResetsTheRest) {
  Calculator calc;
  calc.press({keys::f8, "y"}).run();
  // After clearing, the entry and the tape are empty, while max_decimals keeps its value of 6.
  EXPECT_EQ(entry_display(calc), empty_entry);
  EXPECT_EQ(calc.m.tape_count, 0);
  EXPECT_EQ(calc.m.max_decimals, 6);
}

}  // namespace
}  // namespace quelbex::testing
