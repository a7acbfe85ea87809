#pragma once

#include <optional>
#include <string_view>

#include "engine/fixed_text.h"

namespace quelbex {

// Numbers as decimal text, our own on the C library's printf and strtod: the same texts on every
// C++ library, whether or not it can convert floating point to and from characters, and in any
// locale the user chose.

// The significant digits of a value: digits[0].digits[1]... times ten to the power `exponent`.
// The first digit is not a zero, except for zero itself ("0", exponent 0).
struct DecimalDigits {
  static constexpr int capacity = 17;  // enough for every double to read back
  char digits[capacity];
  int count = 0;
  int exponent = 0;
};

// The fewest digits that read back as |v| (finite), and of several such the nearest to |v|: the
// digits of the shortest text that reads back as the same double.
DecimalDigits shortest_digits(double v);

// The exact value of |v| (finite) rounded to `count` significant digits (1 to 17), a tie to the
// even digit.
DecimalDigits rounded_digits(double v, int count);

// A number's text. It holds the longest plain decimal of a double (a sign, "0.", 323 zeros and
// the digits).
using NumberText = FixedText<352>;

// The shortest digits in exponent form, "-1.2345e+07", "5e-324", "0e+00": the text std::to_chars
// writes in chars_format::scientific. Infinities and NaN are "inf", "-inf", "nan" and "-nan".
NumberText scientific_text(double v);
// The same with `precision` digits after the point (0 to 16), rounded from the exact value.
NumberText scientific_text(double v, int precision);

// The shortest plain decimal that reads back as v: "-" in front when negative, "." as the point,
// no exponent, zero as "0" (never "-0"). Below 2^53 it is what chars_format::fixed gives; above,
// the shortest digits are followed by zeros where the fixed form spells out the exact integer.
NumberText plain_text(double v);

// Reads a plain decimal as this program writes it: an optional "-", digits with at most one "."
// ("5." and ".5" too). Nothing else: no blanks, "+", exponent, "inf" or "nan". The nearest
// double, or nothing for any other text or one beyond the largest double.
std::optional<double> read_decimal(std::string_view text);

}  // namespace quelbex
