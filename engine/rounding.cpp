#include "engine/rounding.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/number_text.h"

namespace quelbex {

namespace {

// The significant digits of 15 that a double carries.
constexpr int carried_digits = 15;

// Whether the digits dropped below the last kept place take the kept ones a unit further from
// zero: under 5/4 when the first of them is 5 or more, going up when any of them is not a zero.
bool cuts_away_from_zero(const DecimalDigits& digits, int kept, Rounding rounding) {
  const int first_dropped = std::max(kept, 0);
  switch (rounding) {
    case Rounding::five_four:
      // Below the last kept place the first dropped digit is a zero, so kept < 0 never rounds up.
      return kept >= 0 && kept < digits.count && digits.digits[kept] >= '5';
    case Rounding::up:
      return std::any_of(digits.digits + std::min(first_dropped, digits.count),
                         digits.digits + digits.count, [](char c) { return c != '0'; });
    case Rounding::down:
      return false;
  }
  return false;
}

// A plain decimal read back as a double: the digits, and the point `decimals` places from their
// right. The longest, a subnormal's fifteen digits behind its zeros, fits a number's text.
double value_of_digits(std::string_view digits, int decimals) {
  NumberText text;
  const int whole = static_cast<int>(digits.size()) - decimals;
  text.add(digits.substr(0, static_cast<std::size_t>(std::max(whole, 0))));
  text.add('.');
  for (int i = whole; i < 0; ++i) text.add('0');
  text.add(digits.substr(static_cast<std::size_t>(std::max(whole, 0))));
  if (digits.empty()) text.add('0');
  return read_decimal(text.view()).value_or(0);
}

}  // namespace

bool cut_digits(double magnitude, int d, Rounding rounding, CutDigits& out) {
  const DecimalDigits source = rounding == Rounding::five_four
                                   ? shortest_digits(magnitude)
                                   : rounded_digits(magnitude, carried_digits);
  if (source.exponent + 1 > CutDigits::longest_integer_part) return false;

  // The kept digits run from the first significant one to the d-th decimal; slot 0 takes a carry.
  const int kept = source.exponent + d + 1;
  if (kept + 2 > static_cast<int>(sizeof out.digits)) return false;
  char* digits = out.digits;
  int length = 1;
  digits[0] = '0';
  for (int i = 0; i < kept; ++i) digits[length++] = i < source.count ? source.digits[i] : '0';
  if (cuts_away_from_zero(source, kept, rounding)) {
    int i = length - 1;
    while (digits[i] == '9') digits[i--] = '0';
    ++digits[i];
  }

  int start = 0;
  while (start < length && digits[start] == '0') ++start;
  out.length = length - start;
  std::copy(digits + start, digits + length, digits);
  return true;
}

double round_to_decimals(double v, int d, Rounding rounding) {
  CutDigits cut;
  if (!std::isfinite(v) || !cut_digits(std::fabs(v), d, rounding, cut)) return v;
  if (cut.length == 0) return 0;
  const double magnitude = value_of_digits({cut.digits, static_cast<std::size_t>(cut.length)}, d);
  return v < 0 ? -magnitude : magnitude;
}

double to_fifteen_digits(double v) {
  if (!std::isfinite(v) || v == 0) return v;
  const DecimalDigits digits = rounded_digits(v, carried_digits);
  // digits[0] stands at the power `exponent`: the point comes after exponent + 1 of them.
  const int decimals = std::max(digits.count - 1 - digits.exponent, 0);
  NumberText padded;
  padded.add({digits.digits, static_cast<std::size_t>(digits.count)});
  for (int i = digits.count; i < digits.exponent + 1; ++i) padded.add('0');
  const double magnitude = value_of_digits(padded.view(), decimals);
  return v < 0 ? -magnitude : magnitude;
}

}  // namespace quelbex
