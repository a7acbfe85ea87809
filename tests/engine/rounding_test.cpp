#include "engine/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quelbex {
namespace {

// One value cut to some decimals in each rounding: 5/4, up, down.
struct Case {
  double v;
  int decimals;
  double five_four, up, down;
};

TEST(RoundToDecimals, CutsToTheDecimalsKeptInEachMode) {
  const Case cases[] = {
      // Half-way, and either side of it; the sign does not change the magnitude's rounding.
      {0.125, 2, 0.13, 0.13, 0.12},
      {-0.125, 2, -0.13, -0.13, -0.12},
      {0.1249, 2, 0.12, 0.13, 0.12},
      {2.0 / 3, 6, 0.666667, 0.666667, 0.666666},
      {1.0 / 3, 6, 0.333333, 0.333334, 0.333333},
      {-1.0 / 3, 6, -0.333333, -0.333334, -0.333333},
      // The shortest digits are what 5/4 rounds, as the person who keyed them expects.
      {1.005, 2, 1.01, 1.01, 1.0},
      {2.675, 2, 2.68, 2.68, 2.67},
      // Noise beyond fifteen digits never moves a result up or down.
      {0.1 * 3, 1, 0.3, 0.3, 0.3},
      {3.3 / 3, 1, 1.1, 1.1, 1.1},
      {0.1 * 3, 6, 0.3, 0.3, 0.3},
      // A carry runs into the integer part; nothing is left below the last kept place.
      {9.9951, 2, 10, 10, 9.99},
      {0.0000001, 2, 0, 0.01, 0},
      {7, 0, 7, 7, 7},
      {0, 3, 0, 0, 0},
      {1234567890.1234, 3, 1234567890.123, 1234567890.124, 1234567890.123},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.v << " at " << c.decimals);
    EXPECT_EQ(round_to_decimals(c.v, c.decimals, Rounding::five_four), c.five_four);
    EXPECT_EQ(round_to_decimals(c.v, c.decimals, Rounding::up), c.up);
    EXPECT_EQ(round_to_decimals(c.v, c.decimals, Rounding::down), c.down);
  }
}

TEST(RoundToDecimals, AValueTooLargeToCutComesBackAsItIs) {
  for (const Rounding r : {Rounding::five_four, Rounding::up, Rounding::down}) {
    EXPECT_EQ(round_to_decimals(1e25, 2, r), 1e25);
    EXPECT_TRUE(std::isinf(round_to_decimals(std::numeric_limits<double>::infinity(), 2, r)));
  }
}

TEST(RoundToDecimals, FifteenDigitsTakeOffTheNoiseOfBinaryArithmetic) {
  EXPECT_NE(8.2 * 7.5 / 100, 0.615);  // 0.6149999999999999
  EXPECT_EQ(to_fifteen_digits(8.2 * 7.5 / 100), 0.615);
  EXPECT_EQ(to_fifteen_digits(0.1 * 3), 0.3);
  EXPECT_EQ(to_fifteen_digits(-1.0 / 3), -0.333333333333333);
  EXPECT_EQ(to_fifteen_digits(1234567890123456789.0), 1234567890123460000.0);
  EXPECT_EQ(to_fifteen_digits(1e-300 / 3), 3.33333333333333e-301);
  EXPECT_EQ(to_fifteen_digits(0), 0);
}

}  // namespace
}  // namespace quelbex
