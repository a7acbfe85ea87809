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

}  // namespace
}  // namespace quelbex::testing
