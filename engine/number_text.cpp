#include "engine/number_text.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace quelbex {

namespace {

constexpr double two_to_53 = 9007199254740992.0;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// v (finite, not negative) rounded from its exact value to `count` significant digits (1 to
// 17), a tie to the even digit: the C library prints every digit exactly. It prints them in the
// user's locale, "1,5e+00" where the point is a comma, so only the digits and the exponent are
// taken, whatever stands between them.
DecimalDigits printed_digits(double v, int count) {
  char printed[64];
  std::snprintf(printed, sizeof printed, "%.*e", count - 1, v);
  DecimalDigits d;
  const char* c = printed;
  for (; *c != 'e' && *c != '\0'; ++c) {
    if (is_digit(*c) && d.count < DecimalDigits::capacity) d.digits[d.count++] = *c;
  }
  if (*c == 'e') {
    const char* exponent = c[1] == '+' ? c + 2 : c + 1;
    std::from_chars(exponent, exponent + std::char_traits<char>::length(exponent), d.exponent);
  }
  return d;
}

DecimalDigits without_trailing_zeros(DecimalDigits d) {
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  return d;
}

// The digits of the next decimal up of as many digits: 1.25 becomes 1.26, 9.99 becomes 10.0.
DecimalDigits one_unit_up(DecimalDigits d) {
  int i = d.count - 1;
  while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
  if (i >= 0) {
    ++d.digits[i];
  } else {
    d.digits[0] = '1';
    ++d.exponent;
  }
  return d;
}

// The double nearest to a decimal's digits, its point left out, times 10^exponent: "-12.5"
// with -1 is read as "-125e-1". strtod reads the point of the user's locale, and such a text,
// with no point, reads the same in every locale. It wants a terminating zero; a text longer
// than any this program writes goes to the heap.
double nearest_double(std::string_view decimal, int exponent) {
  constexpr std::size_t exponent_room = 16;  // "e", the exponent's sign and digits, the zero
  char small[64];
  std::string large;
  char* text = small;
  if (decimal.size() + exponent_room > sizeof small) {
    large.resize(decimal.size() + exponent_room);
    text = large.data();
  }
  char* end = std::copy_if(decimal.begin(), decimal.end(), text, [](char c) { return c != '.'; });
  *end++ = 'e';
  end = std::to_chars(end, end + exponent_room - 2, exponent).ptr;
  *end = '\0';
  return std::strtod(text, nullptr);
}

bool reads_back(const DecimalDigits& d, double v) {
  return nearest_double({d.digits, static_cast<std::size_t>(d.count)}, d.exponent - d.count + 1) ==
         v;
}

// "nan", "inf" and their signs: true when v was one of them.
bool put_not_finite(NumberText& text, double v) {
  if (std::isfinite(v)) return false;
  if (std::signbit(v)) text.add('-');
  text.add(std::isnan(v) ? "nan" : "inf");
  return true;
}

NumberText exponent_form(bool negative, const DecimalDigits& d) {
  NumberText text;
  if (negative) text.add('-');
  text.add(d.digits[0]);
  if (d.count > 1) {
    text.add('.');
    text.add(std::string_view(d.digits + 1, static_cast<std::size_t>(d.count - 1)));
  }
  text.add(d.exponent < 0 ? "e-" : "e+");
  const int exponent = std::abs(d.exponent);
  if (exponent < 10) text.add('0');
  char digits[4];
  const char* last = std::to_chars(digits, digits + sizeof digits, exponent).ptr;
  text.add(std::string_view(digits, static_cast<std::size_t>(last - digits)));
  return text;
}

}  // namespace

DecimalDigits shortest_digits(double v) {
  v = std::fabs(v);
  // A whole number below 2^53 is its own shortest text: any decimal of fewer digits is a whole
  // number too, a unit or more away, and the doubles there lie at most a unit apart.
  if (v < two_to_53 && std::trunc(v) == v) {
    DecimalDigits d;
    const auto whole = static_cast<std::uint64_t>(v);
    d.count = static_cast<int>(
        std::to_chars(d.digits, d.digits + DecimalDigits::capacity, whole).ptr - d.digits);
    d.exponent = d.count - 1;
    return without_trailing_zeros(d);
  }

  // A normal double carries more than 15 digits: at most one decimal of 15 digits or fewer
  // reads back as it, and that one, padded with zeros, is the nearest of 15 digits. A subnormal
  // double carries fewer, and its digits are sought from one upwards. Where the nearest digits
  // of a length read back, they are the nearest of the fewest that do.
  // At a power of two the next double below lies half as far as the next one above: the
  // nearest digits may fall too far below while the next ones up still read back. A power of two
  // has no fraction bits when normal, and a single one when subnormal. (std::frexp would say the
  // same, but it would bind the program to the maths library from the start.)
  constexpr std::uint64_t fraction_bits = (std::uint64_t{1} << (DBL_MANT_DIG - 1)) - 1;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  const std::uint64_t fraction = bits & fraction_bits;
  const bool power_of_two = v < DBL_MIN ? std::has_single_bit(fraction) : fraction == 0;
  for (int count = v < DBL_MIN ? 1 : 15; count < 17; ++count) {
    const DecimalDigits nearest = printed_digits(v, count);
    if (reads_back(nearest, v)) return without_trailing_zeros(nearest);
    if (power_of_two) {
      const DecimalDigits up = one_unit_up(nearest);
      if (reads_back(up, v)) return without_trailing_zeros(up);
    }
  }
  return printed_digits(v, 17);  // seventeen digits always read back
}

DecimalDigits rounded_digits(double v, int count) {
  return printed_digits(std::fabs(v), std::clamp(count, 1, DecimalDigits::capacity));
}

NumberText scientific_text(double v) {
  if (NumberText text; put_not_finite(text, v)) return text;
  return exponent_form(std::signbit(v), shortest_digits(v));
}

NumberText scientific_text(double v, int precision) {
  if (NumberText text; put_not_finite(text, v)) return text;
  return exponent_form(std::signbit(v), rounded_digits(v, precision + 1));
}

NumberText plain_text(double v) {
  NumberText text;
  if (put_not_finite(text, v)) return text;
  const DecimalDigits d = shortest_digits(v);
  if (v < 0) text.add('-');
  if (d.exponent < 0) {
    text.add("0.");
    for (int i = d.exponent + 1; i < 0; ++i) text.add('0');
    text.add(std::string_view(d.digits, static_cast<std::size_t>(d.count)));
    return text;
  }
  const int whole_digits = d.exponent + 1;
  for (int i = 0; i < std::max(whole_digits, d.count); ++i) {
    if (i == whole_digits) text.add('.');
    text.add(i < d.count ? d.digits[i] : '0');
  }
  return text;
}

std::optional<double> read_decimal(std::string_view text) {
  const std::string_view unsigned_part = text.substr(text.starts_with('-') ? 1 : 0);
  const std::size_t point = unsigned_part.find('.');
  const std::string_view whole = unsigned_part.substr(0, point);
  const std::string_view decimals =
      point == std::string_view::npos ? std::string_view() : unsigned_part.substr(point + 1);
  if (whole.empty() && decimals.empty()) return std::nullopt;
  if (!std::all_of(whole.begin(), whole.end(), is_digit) ||
      !std::all_of(decimals.begin(), decimals.end(), is_digit)) {
    return std::nullopt;
  }
  const double value = nearest_double(text, -static_cast<int>(decimals.size()));
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace quelbex
