#include "screen/value_field.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

TEST(ShowValue, PrintsEighteenCharactersAtTheCursor) {
  Calculator calc;
  calc.run();
  calc.con.move_cursor(11, 3);
  calc.con.set_colours(0, calc.m.colours.display_colour);
  show_value(calc.m, calc.con, 1234.5, 2);
  EXPECT_EQ(calc.text(11, 3, 18), field("1,234.50 "));

  // A shorter value overwrites a longer one completely.
  calc.con.move_cursor(11, 3);
  show_value(calc.m, calc.con, -7, 0);
  EXPECT_EQ(calc.text(11, 3, 18), field("7-"));

  // In hexadecimal mode the same field holds hexadecimal text, whatever the decimals.
  calc.m.hex_mode = 1;
  calc.con.move_cursor(16, 3);
  show_value(calc.m, calc.con, -26.9, 5);
  EXPECT_EQ(calc.text(16, 3, 18), field("1A-"));
}

}  // namespace
}  // namespace quelbex::testing
