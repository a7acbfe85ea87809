#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

TEST(Face, StartsWithTheTitleAndZeros) {
  Calculator calc;
  calc.run();
  EXPECT_EQ(calc.text(3, 59, 21), "    Q U E L B E X    ");
  EXPECT_EQ(calc.text(7, 30, 14), "            0 ");
}

}  // namespace
}  // namespace quelbex::testing
