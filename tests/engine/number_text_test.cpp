#include "engine/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace quelbex::testing {
namespace {

// The C++ library's own texts, the reference ours must match byte for byte.
std::string native(double v, std::chars_format format) {
  char buffer[400];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, format);
  return {buffer, r.ptr};
}

std::string native(double v, int precision) {
  char buffer[400];
  const auto r =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, precision);
  return {buffer, r.ptr};
}

std::string shortest_of(double v) {
  return std::string(scientific_text(v).view());
}

std::string plain_of(double v) {
  return std::string(plain_text(v).view());
}

// Above 2^53 the native fixed form spells out the exact integer, not the shortest digits.
constexpr double two_to_53 = 9007199254740992.0;

// The shortest forms, and the plain form where the native fixed form is also the shortest.
::testing::AssertionResult matches_native_shortest(double v) {
  const std::string scientific = native(v, std::chars_format::scientific);
  if (shortest_of(v) != scientific) {
    return ::testing::AssertionFailure() << scientific << " is written " << shortest_of(v)
                                         << " (bits " << std::bit_cast<std::uint64_t>(v) << ")";
  }
  if (std::fabs(v) < two_to_53) {
    const std::string fixed = v == 0 ? "0" : native(v, std::chars_format::fixed);
    if (plain_of(v) != fixed) {
      return ::testing::AssertionFailure() << fixed << " is written plainly " << plain_of(v);
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult reads_back(double v) {
  const std::optional<double> back = read_decimal(plain_of(v));
  if (!back || *back != v) {
    return ::testing::AssertionFailure()
           << plain_of(v) << " reads back as " << (back ? native(*back, 17) : "nothing");
  }
  return ::testing::AssertionSuccess();
}

double from_text(const char* text) {
  double v = 0;
  std::from_chars(text, text + std::char_traits<char>::length(text), v);
  return v;
}

// Values where shortest-digit writers go wrong: decimals with no exact binary value, the ends of
// the range, subnormals, and powers of two, where the next double below lies half as far as the
// next one above (the digits may round towards the far neighbour).
std::vector<double> hard_cases() {
  std::vector<double> values = {0.1,
                                0.2,
                                0.3,
                                1.0 / 3,
                                2.0 / 3,
                                2.675,
                                1.005,
                                1e-7,
                                5e-324,
                                1e23,
                                9007199254740993.0,
                                123456789012345680.0,
                                4.35,
                                0.000001,
                                1234567.891,
                                9999999999999.5,
                                0.9999999999999999,
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::denorm_min(),
                                std::nextafter(std::numeric_limits<double>::min(), 0.0),
                                from_text("2.2250738585072011e-308"),
                                from_text("1.7976931348623157e308"),
                                from_text("9007199254740991"),
                                from_text("5e-310"),
                                from_text("2.9802322387695312e-8")};
  for (int e = -1074; e <= 1023; ++e) {
    const double power = std::ldexp(1.0, e);
    values.push_back(power);
    values.push_back(std::nextafter(power, 0.0));
    values.push_back(std::nextafter(power, 1e300));
  }
  for (int e = -323; e <= 308; ++e) {
    const std::string text = "1e" + std::to_string(e);
    const double power = from_text(text.c_str());
    values.push_back(power);
    values.push_back(std::nextafter(power, 0.0));
    values.push_back(std::nextafter(power, 1e300));
  }
  return values;
}

TEST(NumberText, HardCasesAsTheNativeLibraryWritesThem) {
  for (double v : hard_cases()) {
    for (double signed_v : {v, -v}) {
      EXPECT_TRUE(matches_native_shortest(signed_v));
      EXPECT_TRUE(reads_back(signed_v));
    }
  }
}

TEST(NumberText, HardCasesAtEveryPrecision) {
  for (double v : hard_cases()) {
    for (int precision = 0; precision <= 16; ++precision) {
      ASSERT_EQ(std::string(scientific_text(-v, precision).view()), native(-v, precision))
          << precision;
    }
  }
}

TEST(NumberText, Zero) {
  EXPECT_EQ(shortest_of(0.0), "0e+00");
  EXPECT_EQ(shortest_of(-0.0), "-0e+00");
  EXPECT_EQ(std::string(scientific_text(-0.0, 3).view()), "-0.000e+00");
  // One text for zero in a file: never "-0".
  EXPECT_EQ(plain_of(0.0), "0");
  EXPECT_EQ(plain_of(-0.0), "0");
}

TEST(NumberText, NotFinite) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  for (double v : {inf, -inf, nan, -nan}) {
    EXPECT_EQ(shortest_of(v), native(v, std::chars_format::scientific));
    EXPECT_EQ(std::string(scientific_text(v, 4).view()), native(v, 4));
  }
}

TEST(NumberText, PlainFormsOfTheLargest) {
  // Beyond 2^53 the shortest digits are followed by zeros, and still read back.
  EXPECT_EQ(plain_of(1e23), "1" + std::string(23, '0'));
  EXPECT_EQ(plain_of(-123456789012345680.0), "-123456789012345680");
  EXPECT_EQ(plain_of(std::numeric_limits<double>::max()),
            "17976931348623157" + std::string(292, '0'));
  EXPECT_EQ(plain_of(5e-324), "0." + std::string(323, '0') + "5");
  EXPECT_EQ(plain_of(-5e-324).size(), 327u);
  EXPECT_LT(plain_of(-2.2250738585072009e-308).size(), NumberText::capacity);
}

// Every kind of double: random bit patterns over the whole range.
TEST(NumberText, RandomDoublesAsTheNativeLibraryWritesThem) {
  std::mt19937_64 random(20261213);
  std::uniform_int_distribution<int> precision(0, 16);
  int checked = 0;
  while (checked < 100'000) {
    const double v = std::bit_cast<double>(random());
    if (!std::isfinite(v)) continue;
    ++checked;
    ASSERT_TRUE(matches_native_shortest(v));
    ASSERT_TRUE(reads_back(v));
    if (checked % 8 == 0) {
      const int p = precision(random);
      ASSERT_EQ(std::string(scientific_text(v, p).view()), native(v, p)) << p;
    }
  }
}

// Numbers as people key them and as the machine computes them, in the range of the pictures:
// short decimals, and quotients of them, whose texts run to 17 digits.
TEST(NumberText, ShortDecimalsAndQuotientsAsTheNativeLibraryWritesThem) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int> digit('0', '9');
  std::uniform_int_distribution<int> length(1, 17);
  std::uniform_int_distribution<int> point(-20, 20);
  for (int i = 0; i < 100'000; ++i) {
    std::string digits;
    for (int n = length(random); n > 0; --n) digits += static_cast<char>(digit(random));
    const int at = point(random);
    std::string text;
    if (at <= 0) {
      text = "0." + std::string(static_cast<std::size_t>(-at), '0') + digits;
    } else if (static_cast<std::size_t>(at) >= digits.size()) {
      text = digits + std::string(static_cast<std::size_t>(at) - digits.size(), '0');
    } else {
      text = digits.substr(0, static_cast<std::size_t>(at)) + "." +
             digits.substr(static_cast<std::size_t>(at));
    }
    double expected = 0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    const std::optional<double> read = read_decimal(text);
    ASSERT_TRUE(read.has_value()) << text;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(expected)) << text;
    ASSERT_TRUE(matches_native_shortest(expected));

    const double quotient = expected / (i % 997 + 3);
    ASSERT_TRUE(matches_native_shortest(quotient));
    ASSERT_TRUE(reads_back(quotient));
    ASSERT_EQ(std::string(scientific_text(quotient, i % 17).view()), native(quotient, i % 17));
  }
}

TEST(NumberText, ShortestDigits) {
  struct Case {
    double v;
    std::string digits;
    int exponent;
  };
  const Case cases[] = {
      {2.675, "2675", 0}, {-1234.5, "12345", 3}, {0.001, "1", -3}, {1e21, "1", 21}, {0, "0", 0},
  };
  for (const Case& c : cases) {
    const DecimalDigits d = shortest_digits(c.v);
    EXPECT_EQ(std::string(d.digits, static_cast<std::size_t>(d.count)), c.digits) << c.v;
    EXPECT_EQ(d.exponent, c.exponent) << c.v;
  }
  // Rounding the exact value: 2.675 is a little less than it looks; 9.995 rounds up a place.
  const DecimalDigits two = rounded_digits(2.675, 3);
  EXPECT_EQ(std::string(two.digits, 3), "267");
  const DecimalDigits ten = rounded_digits(9.9999, 3);
  EXPECT_EQ(std::string(ten.digits, 3), "100");
  EXPECT_EQ(ten.exponent, 1);
}

TEST(ReadDecimal, TakesOnlyPlainDecimals) {
  struct Case {
    std::string text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"12", 12},
      {"-1.5", -1.5},
      {"5.", 5},
      {".5", 0.5},
      {"-.25", -0.25},
      {"007.50", 7.5},
      {"0", 0},
      {"", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"-.", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1e5", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1,5", std::nullopt},
      {"--1", std::nullopt},
      {"0x10", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      // Beyond the largest double.
      {"1" + std::string(309, '0'), std::nullopt},
      // Longer than any text the program writes, and still read exactly.
      {"0." + std::string(400, '0') + "1", 0},
      {"1" + std::string(300, '0') + ".000", 1e300},
      {"0.1000000000000000055511151231257827021181583404541015625", 0.1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_decimal(c.text), c.value) << c.text;
  }
  // A text cut from a longer one ends where its view ends.
  const std::string_view longer = "12.5|7";
  EXPECT_EQ(read_decimal(longer.substr(0, 4)), 12.5);
}

// The program takes the user's locale, where the decimal point may be a comma; the texts of
// numbers stay as they are.
TEST(ReadDecimal, ThePointIsAPointInEveryLocale) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  const char* comma_locale = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8",
                           "es_ES.UTF-8", "it_IT.UTF-8", "ru_RU.UTF-8"}) {
    if (std::setlocale(LC_ALL, name) != nullptr &&
        std::string(std::localeconv()->decimal_point) == ",") {
      comma_locale = name;
      break;
    }
  }
  if (comma_locale == nullptr) {
    std::setlocale(LC_ALL, previous.c_str());
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  // Short texts and long ones (past fifteen digits) are read in different ways.
  const std::optional<double> read = read_decimal("1234.5");
  const std::optional<double> long_read = read_decimal("1234.50000000000000000001");
  const std::optional<double> comma = read_decimal("1234,5");
  const std::string plain = plain_of(1234.5);
  const std::string scientific = shortest_of(1234.5);
  const std::string rounded(scientific_text(1234.5, 2).view());
  const std::string still = std::localeconv()->decimal_point;
  std::setlocale(LC_ALL, previous.c_str());

  EXPECT_EQ(read, 1234.5) << comma_locale;
  EXPECT_EQ(long_read, 1234.5) << comma_locale;
  EXPECT_EQ(comma, std::nullopt);
  EXPECT_EQ(plain, "1234.5");
  EXPECT_EQ(scientific, "1.2345e+03");
  EXPECT_EQ(rounded, "1.23e+03");
  EXPECT_EQ(still, ",") << "the user's locale stays as it was";
}

}  // namespace
}  // namespace quelbex::testing
