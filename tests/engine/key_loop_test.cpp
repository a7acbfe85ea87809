#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

// Keys that no row of the dispatch names change nothing.
TEST(KeyLoop, UnknownKeysDoNothing) {
  Calculator before;
  before.run();
  Calculator calc;
  calc.press({enter, "\b", "\t", "z", "Z", "#", " ", std::string(1, '\0'),
              keys::extended(keys::scan_left), keys::extended(keys::scan_right), end_key(),
              keys::extended(30)})
      .run();
  EXPECT_TRUE(same_screen(calc.con.screen, before.con.screen));
  EXPECT_TRUE(calc.con.tones.empty());
}

TEST(KeyLoop, WaitsWithTheCursorOnTheEntry) {
  Calculator calc;
  calc.run();
  EXPECT_EQ(calc.con.screen.cursor_row(), 7);
  EXPECT_EQ(calc.con.screen.cursor_column(), 42);
  EXPECT_TRUE(calc.con.screen.cursor_visible());
  EXPECT_EQ(calc.con.screen.current_attribute(), 0 + 16 * 6);  // black on the display colour
}

// The idle loop sleeps once a second instead of spinning.
TEST(KeyLoop, IdleSleepsOncePerSecond) {
  Calculator calc;
  calc.wait(10).run();
  EXPECT_EQ(calc.con.waits, 10);
  EXPECT_EQ(calc.text(5, 8, 11), " 9:30:09 am");
}

// Nobody can see what a key would do while the window is too small for the face: every key and
// paste is dropped with a beep, and once the window is large enough the calculator goes on as if
// they had never been typed.
TEST(KeyLoop, KeysAreDroppedWhileTheWindowIsTooSmall) {
  Calculator untouched;
  untouched.type("72").run();
  Calculator calc;
  calc.type("7").shrink_window().type("5+").press({f_key(8), esc, up_key(), page_up_key()});
  calc.paste("12").type("T").enlarge_window().type("2").run();
  EXPECT_TRUE(same_screen(calc.con.screen, untouched.con.screen));
  EXPECT_EQ(calc.con.tones, std::vector<Tone>(8, Tone{600, 0.3}));
  EXPECT_EQ(calc.m.tape_count, 0);
}

TEST(KeyLoop, ABoxTakesNoAnswerWhileTheWindowIsTooSmall) {
  Calculator calc;
  std::string question;
  calc.type("7+").press(f_key(8)).shrink_window().type("y").press(enter).enlarge_window();
  calc.look([&](const CellScreen& s) { question = s.text(13, 10, 34); }).type("n").run();
  EXPECT_EQ(question, " SURE YOU WISH TO CLEAR (Y/N)?  N ");
  EXPECT_EQ(calc.m.tape_count, 1);
}

}  // namespace
}  // namespace quelbex::testing
