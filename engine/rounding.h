#pragma once

namespace quelbex {

// How a result is cut to the decimals it keeps. The setting is kept in the settings file.
enum class Rounding {
  five_four,  // 5/4: half away from zero, from the shortest digits that read back as the value
  up,         // away from zero
  down,       // toward zero
};

// The whole number |v| * 10^d cut under the rounding, in decimal digits without leading zeros
// (none for zero). 5/4 works on the shortest text that reads back as v, so that 1.005 at 2
// decimals is 1.01, as the person who keyed 1.005 expects. Up and down first round |v| to 15
// significant digits, about all that a double carries: what lies beyond them is the noise of the
// arithmetic, which must not push 0.1 * 3 = 0.30000000000000004 up to 0.31.
struct CutDigits {
  static constexpr int longest_integer_part = 20;
  char digits[longest_integer_part + 12 + 2];
  int length = 0;
};
// False, with nothing cut, for a magnitude of more integer digits than any picture holds.
bool cut_digits(double magnitude, int d, Rounding rounding, CutDigits& out);

// v cut to d decimals under the rounding: the double of the cut digits, with v's sign. A value
// too large to cut comes back as it is.
double round_to_decimals(double v, int d, Rounding rounding);

// v rounded to 15 significant digits: a computed figure without the noise of binary arithmetic,
// so that 8.2 * 7.5 / 100 is 0.615 and not 0.6149999999999999.
double to_fifteen_digits(double v);

}  // namespace quelbex
