/*
 * Tests format_picture, which lays out a double in a fixed-width picture taken from
 * display_picture, print_picture, entry_picture or result_picture. Rounding is half-up on the
 * value's shortest decimal digits. Grouping commas are dropped when they do not fit. A value that
 * cannot be shown fills the field with "%" and a short exponent text. Hand-picked examples fix the
 * exact text, a sweep over random bit patterns checks that the width never changes, and a
 * string-arithmetic reference_picture is compared against keyed-style and spread-out values under
 * every picture.
 */
#include "engine/pictures.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

// Five pictures for each of the 13 decimal counts, plus the result picture, give 66 pictures, so
// the sweeps cover both grouped and ungrouped forms.
std::vector<std::string_view> all_pictures() {
  std::vector<std::string_view> pictures;
  for (int d = 0; d <= 12; ++d) {
    pictures.push_back(display_picture(d));
    pictures.push_back(print_picture(d));
    pictures.push_back(display_picture(d, Grouping::none));
    pictures.push_back(print_picture(d, Grouping::none));
    pictures.push_back(entry_picture(d));
  }
  pictures.push_back(result_picture());
  return pictures;
}

TEST(PictureTables, HaveTheirWidthsAndDecimals) {
  for (int d = 0; d <= 12; ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(display_picture(d).size(), 18u);
    EXPECT_EQ(print_picture(d).size(), 19u);
    EXPECT_EQ(entry_picture(d).size(), 14u);
    for (std::string_view p : {display_picture(d), print_picture(d), entry_picture(d)}) {
      const auto point = p.find('.');
      // The picture ends in the '-' sign slot, so the decimals are the size minus that slot, minus
      // the point, minus the point's index. For example, a point at 14 in an 18-wide picture
      // leaves 18 - 2 - 14 = 2 decimals. At 0 decimals the picture must have no point at all.
      EXPECT_EQ(d == 0 ? p.npos : p.size() - 2 - point, d == 0 ? point : std::size_t(d)) << p;
      EXPECT_EQ(p.back(), '-');
    }
    // The printed tape has one integer position more than the screen.
    EXPECT_EQ(std::string(print_picture(d)), "#" + std::string(display_picture(d)));
  }
  // 13 integer positions, the point and 12 decimals, with no trailing sign slot: a minus has to
  // take one of the integer positions.
  EXPECT_EQ(result_picture(), "#############.############");
}

struct Example {
  double v;
  std::string_view picture;
  std::string expected;
};

// display_picture(0) has 17 integer positions before its sign slot. 14 digits with grouping need
// 18 positions, so they show ungrouped, while 13 digits need 17 and keep their commas. At 9
// decimals only 7 integer positions remain: 123456 goes ungrouped and 12345 keeps its comma.
TEST(FormatPicture, Examples) {
  const Example examples[] = {
      {1234.5, display_picture(2), blanks(9) + "1,234.50 "},
      {-1234567, display_picture(0), blanks(8) + "1,234,567-"},
      {0, display_picture(0), "                0 "},
      {0.25, display_picture(2), blanks(13) + "0.25 "},
      {0.5, display_picture(1), blanks(14) + "0.5 "},
      {123.5, display_picture(12), " 123.500000000000 "},
      // Grouping is dropped, not digits, when the separators do not fit.
      {12345678901234, display_picture(0), "   12345678901234 "},
      {9999999999999, display_picture(0), "9,999,999,999,999 "},
      {123456, display_picture(9), " 123456.000000000 "},
      {12345, display_picture(9), " 12,345.000000000 "},
      // Half-up from the digits a person keyed, not from the binary value.
      {1.005, display_picture(2), blanks(13) + "1.01 "},
      {2.675, display_picture(2), blanks(13) + "2.68 "},
      {0.125, display_picture(2), blanks(13) + "0.13 "},
      {1.0049999, display_picture(2), blanks(13) + "1.00 "},
      {9.995, display_picture(2), blanks(12) + "10.00 "},
      {999.9995, display_picture(3), blanks(8) + "1,000.000 "},
      {0.0005, display_picture(3), blanks(12) + "0.001 "},
      {0.00049, display_picture(3), blanks(12) + "0.000 "},
      {-3, display_picture(0), blanks(16) + "3-"},
      {5e-324, display_picture(12), blanks(3) + "0.000000000000 "},
      // A value that rounds to zero shows no minus sign.
      {-0.001, display_picture(2), blanks(13) + "0.00 "},
      {-0.0, display_picture(0), "                0 "},
      // Without grouping (a reference): the same field, the digits together.
      {20261213, display_picture(0, Grouping::none), blanks(9) + "20261213 "},
      {-10231.5, print_picture(1, Grouping::none), blanks(11) + "10231.5-"},
      {1234567890123, display_picture(0, Grouping::none), blanks(4) + "1234567890123 "},
      // Entry pictures: no separators; at 12 decimals there is no integer position at all.
      {0.5, entry_picture(12), ".500000000000 "},
      {-0.333333, entry_picture(6), "     0.333333-"},
      {1234567, entry_picture(0), "      1234567 "},
      {2.5, entry_picture(1), "          2.5 "},
      // The result picture: the minus sign takes an integer position.
      {-0.5, result_picture(), blanks(11) + "-0.500000000000"},
      {1.0 / 3, result_picture(), blanks(12) + "0.333333333333"},
      {1e12, result_picture(), "1000000000000.000000000000"},
      {-999999999999, result_picture(), "-999999999999.000000000000"},
  };
  for (const Example& e : examples) {
    EXPECT_EQ(format_picture(e.v, e.picture), e.expected) << e.v << " under " << e.picture;
  }
}

// Values that do not fit give "%" and the value, never more characters than the picture.
TEST(FormatPicture, WhatDoesNotFitStartsWithPercent) {
  // Only the start of each result is listed; the loop below widens it to the picture's width.
  const Example examples[] = {
      {1e13, result_picture(), "%1e+13"},
      {-9999999999999, result_picture(), "%-9.999999999999e+12"},
      {123456789012345678.0, display_picture(2), "%1.23456789012e+17"},
      {1e18, display_picture(0), "%1e+18"},
      {1.5, entry_picture(12), "%1.5e+00"},
      {123456789012345.5, display_picture(2), "%1.23456789012e+14"},
      {std::numeric_limits<double>::quiet_NaN(), display_picture(2), "%NAN"},
      {std::numeric_limits<double>::infinity(), display_picture(2), "%INF"},
      {-std::numeric_limits<double>::infinity(), entry_picture(0), "%-INF"},
      {1e300, display_picture(0), "%1e+300"},
      {-1.7976931348623157e308, entry_picture(12), "%-1.79769e+308"},
  };
  for (const Example& e : examples) {
    const std::string text = format_picture(e.v, e.picture);
    SCOPED_TRACE(text);
    std::string expected = e.expected;
    // The expected text is padded with spaces to the picture's width, so a 26-wide result picture
    // expects "%1e+13" followed by 20 spaces.
    expected.resize(e.picture.size(), ' ');
    EXPECT_EQ(text, expected);
  }
}

TEST(FormatPicture, EveryPictureKeepsItsWidthWhateverTheValue) {
  const double values[] = {0,
                           -0.0,
                           1,
                           -1,
                           9999999999999.999,
                           -9999999999999.999,
                           1e15,
                           -1e17,
                           1e19,
                           1e20,
                           1e21,
                           1e308,
                           4.9e-324,
                           -4.9e-324,
                           std::numeric_limits<double>::quiet_NaN(),
                           -std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::lowest()};
  std::vector<double> all(std::begin(values), std::end(values));
  // And any bit pattern at all: every exponent, subnormals, NaNs with payloads.
  std::mt19937_64 random(7);
  // Raw 64-bit patterns reach every exponent, subnormals and NaNs with payloads. The fixed seed
  // makes any failure repeat.
  for (int i = 0; i < 3000; ++i) all.push_back(std::bit_cast<double>(random()));
  for (std::string_view picture : all_pictures()) {
    for (double v : all) {
      const std::string text = format_picture(v, picture);
      ASSERT_EQ(text.size(), picture.size()) << v << " under " << picture;
      // Only one direction is checked: non-finite values and magnitudes of 1e18 or more must start
      // with "%". Smaller values may also overflow a narrow picture.
      const bool too_large = !std::isfinite(v) || std::fabs(v) >= 1e18;
      EXPECT_TRUE(!too_large || text[0] == '%') << v << " under " << picture;
    }
  }
}

// An independent reading of the rules: the shortest fixed-point text of |v|, rounded half-up
// with decimal string arithmetic, laid out by string building.
std::string reference_picture(double v, std::string_view picture) {
  // The picture is read back from its own characters. A trailing '-' marks a sign slot. Everything
  // before the point counts as integer positions, commas included, and any comma there switches
  // grouping on.
  const std::string pic(picture);
  const bool trailing = pic.back() == '-';
  const std::string body = trailing ? pic.substr(0, pic.size() - 1) : pic;
  const auto point = body.find('.');
  const std::string integer_part = body.substr(0, point);
  const int positions = static_cast<int>(integer_part.size());
  const bool grouping = integer_part.find(',') != std::string::npos;
  const int d = point == std::string::npos ? 0 : static_cast<int>(body.size() - point - 1);

  // In fixed form the largest double has 309 integer digits and the smallest subnormal needs about
  // 325 characters, both well inside this buffer.
  char buffer[1100];
  const auto r =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::fixed);
  std::string fixed(buffer, r.ptr);
  std::string whole = fixed.substr(0, fixed.find('.'));
  std::string fraction =
      fixed.find('.') == std::string::npos ? "" : fixed.substr(fixed.find('.') + 1);
  // The fraction is cut or zero-padded to d + 1 digits, and only the extra digit decides the
  // rounding. For 1.005 at d = 2, the digits are "100" and the extra digit is '5', so they become
  // "101". For 1.0049999 the extra digit is '4', so "100" stays.
  fraction.resize(static_cast<std::size_t>(d) + 1, '0');
  std::string digits = whole + fraction.substr(0, static_cast<std::size_t>(d));
  if (fraction[static_cast<std::size_t>(d)] >= '5') {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[i - 1];
    }
  }
  std::string int_digits = digits.substr(0, digits.size() - static_cast<std::size_t>(d));
  const std::string decimals = digits.substr(digits.size() - static_cast<std::size_t>(d));
  int_digits.erase(0, int_digits.find_first_not_of('0'));
  const bool is_zero = digits.find_first_not_of('0') == std::string::npos;
  // The sign is taken after rounding, so -0.001 at 2 decimals and -0.0 show no minus.
  const bool negative = v < 0 && !is_zero;

  const int n = static_cast<int>(int_digits.size());
  std::string shown = int_digits;
  // Grouping is kept only when n digits plus n / 3 fit the integer positions; otherwise the digits
  // stand together.
  if (grouping && n + n / 3 <= positions) {
    for (int at = n - 3; at > 0; at -= 3) shown.insert(static_cast<std::size_t>(at), ",");
  }
  // Entry pictures at 12 decimals have no integer position, so 0.5 shows as ".500000000000"
  // without a leading zero.
  if (shown.empty() && positions > 0) shown = "0";
  // Without a sign slot, the minus goes in front of the digits and counts against the integer
  // positions, as in "-0.500000000000".
  if (negative && !trailing) shown = "-" + shown;
  // A bare "%" tells expect_as_reference to compare only the width.
  if (static_cast<int>(shown.size()) > positions) return "%";
  std::string text = std::string(static_cast<std::size_t>(positions) - shown.size(), ' ') + shown;
  if (point != std::string::npos) text += "." + decimals;
  if (trailing) text += negative ? "-" : " ";
  return text;
}

// Beyond 2^53 the fixed-point text spells out the exact binary integer rather than the shortest
// digits, so there only the width and the "%" are compared.
void expect_as_reference(double v, std::string_view picture) {
  std::string expected = reference_picture(v, picture);
  // At 2^53 and beyond, to_chars fixed output spells the exact binary integer rather than shortest
  // digits, so the reference is not used there.
  if (std::fabs(v) >= 9007199254740992.0) expected = "%";
  const std::string text = format_picture(v, picture);
  if (expected == "%") {
    EXPECT_EQ(text.size(), picture.size()) << v << " under " << picture;
  } else {
    EXPECT_EQ(text, expected) << v << " under " << picture;
  }
}

TEST(FormatPicture, AgreesWithTheDecimalReference) {
  std::mt19937_64 random(20261212);
  std::uniform_int_distribution<int> digit('0', '9');
  std::uniform_int_distribution<int> length(0, 15);
  std::uniform_int_distribution<int> coin(0, 1);
  std::vector<double> values;
  for (int i = 0; i < 4000; ++i) {
    // Numbers as people key them: some integer digits, some decimals, often ending in 5.
    std::string text;
    const int integer_digits = length(random);
    // Taking the length modulo 13 keeps the keyed decimals within the 0 to 12 that the pictures
    // hold.
    const int decimals = length(random) % 13;
    for (int k = 0; k < integer_digits; ++k) text += static_cast<char>(digit(random));
    if (text.empty()) text = "0";
    text += ".";
    for (int k = 0; k < decimals; ++k) text += static_cast<char>(digit(random));
    // A trailing 5 on half the numbers puts many values exactly on a half-way point, where half-up
    // rounding of the shortest digits matters.
    if (coin(random) == 1) text += "5";
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    values.push_back(coin(random) == 1 ? -v : v);
  }
  // Powers of ten from 1e-15 up to just under 1e19 run from below the 12th decimal to past the
  // 1e18 overflow line.
  std::uniform_real_distribution<double> exponent(-15, 19);
  for (int i = 0; i < 4000; ++i) {
    // Arbitrary doubles over the range of the pictures and a little beyond.
    const double v = std::pow(10.0, exponent(random));
    values.push_back(coin(random) == 1 ? -v : v);
  }
  // Hand-picked edges: half-way points, rounding at the 12th decimal, 9999999999999.5 carrying
  // into a 14th integer digit, and values on either side of 1e18.
  for (double v : {0.0, 0.5, 1.5, 0.05, 0.15, 0.45, 1e-12, 5e-13, 4.9e-13, 9999999999999.5,
                   99999999999999.0, 0.9999999999995, 1e17, 1e18, 9.5e17}) {
    values.push_back(v);
    values.push_back(-v);
  }
  for (std::string_view picture : all_pictures()) {
    for (double v : values) expect_as_reference(v, picture);
  }
}

}  // namespace
}  // namespace quelbex::testing
