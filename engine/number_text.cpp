#include "engine/number_text.h"

#include <locale.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace quelbex {

namespace {

constexpr double log10_of_2 = 0.30102999566398114;

// Short decimals are read with one division of doubles, which must be rounded once.
static_assert(FLT_EVAL_METHOD == 0, "doubles must be computed in double precision");

// Powers of ten that a double holds exactly (it holds them up to 10^22).
constexpr double exact_powers_of_ten[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

constexpr auto powers_of_ten = [] {
  std::array<std::uint64_t, 20> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

// A whole number of up to 1280 bits. The exact value of any double and of the midpoints around
// it, brought to a power of ten and times ten for the next digit, needs about 1090.
class BigNumber {
 public:
  explicit BigNumber(std::uint64_t value) {
    limbs_[0] = static_cast<std::uint32_t>(value);
    limbs_[1] = static_cast<std::uint32_t>(value >> 32);
    size_ = limbs_[1] != 0 ? 2 : limbs_[0] != 0 ? 1 : 0;
  }
  BigNumber(const BigNumber& other) : size_(other.size_) {
    std::copy_n(other.limbs_, size_, limbs_);
  }
  BigNumber& operator=(const BigNumber& other) {
    size_ = other.size_;
    std::copy_n(other.limbs_, size_, limbs_);
    return *this;
  }

  BigNumber& operator<<=(int bits) {
    if (size_ == 0) return *this;
    const int whole = bits / 32;
    const int part = bits % 32;
    if (part == 0) {
      for (int i = size_ - 1; i >= 0; --i) limbs_[i + whole] = limbs_[i];
    } else {
      limbs_[size_ + whole] = limbs_[size_ - 1] >> (32 - part);
      for (int i = size_ - 1; i > 0; --i) {
        limbs_[i + whole] = (limbs_[i] << part) | (limbs_[i - 1] >> (32 - part));
      }
      limbs_[whole] = limbs_[0] << part;
      ++size_;
    }
    std::fill_n(limbs_, whole, 0u);
    size_ += whole;
    trim();
    return *this;
  }

  BigNumber& operator*=(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
      const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_[size_++] = static_cast<std::uint32_t>(carry);
    return *this;
  }

  // Never below zero: the callers take a smaller number from a larger one.
  BigNumber& operator-=(const BigNumber& other) {
    std::uint64_t borrow = 0;
    for (int i = 0; i < size_; ++i) {
      const std::uint64_t taken = (i < other.size_ ? other.limbs_[i] : 0u) + borrow;
      borrow = limbs_[i] < taken ? 1 : 0;
      limbs_[i] = static_cast<std::uint32_t>(limbs_[i] - taken);
    }
    trim();
    return *this;
  }

  friend BigNumber operator+(const BigNumber& a, const BigNumber& b) {
    const BigNumber& longer = a.size_ >= b.size_ ? a : b;
    const BigNumber& shorter = a.size_ >= b.size_ ? b : a;
    BigNumber sum(0);
    std::uint64_t carry = 0;
    for (int i = 0; i < longer.size_; ++i) {
      carry += std::uint64_t{longer.limbs_[i]} + (i < shorter.size_ ? shorter.limbs_[i] : 0u);
      sum.limbs_[i] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    sum.size_ = longer.size_;
    if (carry != 0) sum.limbs_[sum.size_++] = static_cast<std::uint32_t>(carry);
    return sum;
  }

  friend std::strong_ordering operator<=>(const BigNumber& a, const BigNumber& b) {
    if (a.size_ != b.size_) return a.size_ <=> b.size_;
    for (int i = a.size_ - 1; i >= 0; --i) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
    }
    return std::strong_ordering::equal;
  }
  friend bool operator==(const BigNumber& a, const BigNumber& b) { return (a <=> b) == 0; }

 private:
  void trim() {
    while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
  }

  static constexpr int capacity = 40;
  std::uint32_t limbs_[capacity];  // the lowest first; those from size_ on are not in use
  int size_ = 0;                   // no zero limb at the top
};

// A double as significand × 2^exponent.
struct BinaryValue {
  std::uint64_t significand;
  int exponent;
  // At a power of two the next double below lies half as far as the next one above (but for
  // the smallest normal double, whose neighbour below is the largest subnormal one).
  bool narrower_below;
  // A text that falls exactly midway to a neighbour reads back as the one with the even
  // significand, so such a text reads back as this double when its significand is even.
  bool even;
};

BinaryValue binary_value(double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  BinaryValue b{};
  b.significand = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  b.exponent = std::max(biased, 1) - 1075;
  b.narrower_below = fraction == 0 && biased > 1;
  b.even = b.significand % 2 == 0;
  return b;
}

constexpr char digit_character(int digit) {
  return static_cast<char>('0' + digit);
}

// "00" to "99", so that a whole number is written two digits at a time.
constexpr auto digit_pairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = digit_character(i / 10);
    pairs[2 * i + 1] = digit_character(i % 10);
  }
  return pairs;
}();

// The digits of a whole number (not zero) whose last digit stands for 10^exponent_of_last.
void put_whole_number(std::uint64_t n, int exponent_of_last, DecimalDigits& out) {
  for (; n % 10 == 0 && n != 0; n /= 10) ++exponent_of_last;
  // As many digits as 2^bits has, or one fewer.
  int length = static_cast<int>((std::bit_width(n) * 1233) >> 12) + 1;
  if (n < powers_of_ten[length - 1]) --length;
  length = std::min(length, DecimalDigits::capacity);  // never more: they read back
  int i = length;
  for (; i >= 2; i -= 2, n /= 100) {
    const std::size_t pair = 2 * (n % 100);
    out.digits[i - 2] = digit_pairs[pair];
    out.digits[i - 1] = digit_pairs[pair + 1];
  }
  if (i == 1) out.digits[0] = digit_character(static_cast<int>(n));
  out.count = length;
  out.exponent = exponent_of_last + length - 1;
}

// The doubles of everyday size, from 2^-36 to 2^127, are worked out exactly in 128 bits.
__extension__ typedef unsigned __int128 WideNumber;

// What a whole part leaves off of the exact value: nothing, less than half a unit, half a unit
// or more than half.
enum class Dropped { nothing, below_half, half, above_half };

// The same after `gone` more units of the whole part are dropped, out of `unit` (a power of ten).
Dropped after_dropping(WideNumber gone, WideNumber unit, Dropped below_it) {
  const bool exact_below = below_it == Dropped::nothing;
  if (gone == 0) return exact_below ? Dropped::nothing : Dropped::below_half;
  if (2 * gone < unit) return Dropped::below_half;
  if (2 * gone == unit) return exact_below ? Dropped::half : Dropped::above_half;
  return Dropped::above_half;
}

struct ScaledNumber {
  std::uint64_t whole;
  Dropped dropped;
};

// The powers of five and ten that 128 bits hold along with a significand.
constexpr int largest_scaling_power = 27;
constexpr auto wide_powers_of = [](unsigned base) {
  std::array<WideNumber, largest_scaling_power + 1> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * base;
  return powers;
};
constexpr auto wide_powers_of_five = wide_powers_of(5);
constexpr auto wide_powers_of_ten = wide_powers_of(10);

// Whether 128 bits hold quarters (below 2^55) × 2^(exponent - 2) × 10^power, worked out as a
// product by 5^power and a shift of at least one bit, or as a shift and a quotient by 10^-power.
bool exact_scaling_fits(int exponent, int power) {
  if (power < 0) return exponent - 2 <= 127 - 55 && -power <= largest_scaling_power;
  const int shift = 2 - exponent - power;
  return power <= largest_scaling_power && shift >= 1 && shift <= 126;
}

// quarters × 2^(exponent - 2) × 10^power, as a whole part and what it leaves off.
ScaledNumber scale_exactly(std::uint64_t quarters, int exponent, int power) {
  WideNumber whole = 0;
  WideNumber remainder = 0;
  WideNumber divisor = 1;
  if (power >= 0) {
    const WideNumber product = quarters * wide_powers_of_five[static_cast<std::size_t>(power)];
    const int shift = 2 - exponent - power;
    whole = product >> shift;
    divisor = WideNumber{1} << shift;
    remainder = product & (divisor - 1);
  } else {
    const WideNumber numerator = WideNumber{quarters} << (exponent - 2);
    divisor = wide_powers_of_ten[static_cast<std::size_t>(-power)];
    whole = numerator / divisor;
    remainder = numerator % divisor;
  }
  return {static_cast<std::uint64_t>(whole), after_dropping(remainder, divisor, Dropped::nothing)};
}

// The value and the midpoints to its neighbours, in units of a power of ten that makes the gap
// above between 1 and 10 units (the value is then below 2^58 units). Whole units between the
// midpoints read back as the value; as long as a multiple of ten lies among them, a digit less
// still reads back, so the last digit is dropped from all three. What is left, rounded to the
// nearest of those that read back, is the shortest text.
bool shortest_by_scaled_midpoints(const BinaryValue& b, DecimalDigits& out) {
  const int power = static_cast<int>(std::ceil((1 - b.exponent) * log10_of_2));
  if (!exact_scaling_fits(b.exponent, power)) return false;
  const std::uint64_t quarters = b.significand * 4;
  const ScaledNumber low = scale_exactly(quarters - (b.narrower_below ? 1 : 2), b.exponent, power);
  const ScaledNumber value = scale_exactly(quarters, b.exponent, power);
  const ScaledNumber high = scale_exactly(quarters + 2, b.exponent, power);
  std::uint64_t lowest = low.whole;     // the unit on or below the lower midpoint
  std::uint64_t nearest = value.whole;  // the value, rounded down
  std::uint64_t highest = high.whole;   // the last unit that reads back
  if (high.dropped == Dropped::nothing && !b.even) --highest;
  bool low_on_midpoint = low.dropped == Dropped::nothing;
  Dropped dropped = value.dropped;
  int exponent_of_last = -power;

  const auto drop_digits = [&](std::uint64_t unit, int digits) {
    dropped = after_dropping(nearest % unit, unit, dropped);
    nearest /= unit;
    low_on_midpoint = low_on_midpoint && lowest % unit == 0;
    lowest /= unit;
    highest /= unit;
    exponent_of_last += digits;
  };
  while (highest / 100 > lowest / 100) drop_digits(100, 2);
  while (highest / 10 > lowest / 10) drop_digits(10, 1);
  // The lower midpoint itself, when it reads back, may end in more zeros.
  const bool lowest_reads_back = low_on_midpoint && b.even;
  if (lowest_reads_back) {
    while (lowest % 10 == 0 && lowest != 0) drop_digits(10, 1);
  }
  const bool up = dropped == Dropped::above_half ||
                  (dropped == Dropped::half && nearest % 2 == 1) ||
                  (nearest == lowest && !lowest_reads_back);
  put_whole_number(nearest + (up ? 1 : 0), exponent_of_last, out);
  return true;
}

void multiply_by_power_of_ten(BigNumber& n, int power) {
  for (; power >= 9; power -= 9) n *= 1'000'000'000;
  n *= static_cast<std::uint32_t>(powers_of_ten[static_cast<std::size_t>(power)]);
}

// The value as the fraction numerator / denominator times 10^power, and the midpoints to its
// neighbours as (numerator - below) / denominator and (numerator + above) / denominator times
// the same power.
struct Fraction {
  BigNumber numerator;
  BigNumber denominator;
  BigNumber below;
  BigNumber above;
  int power;
};

// The fraction with the power of ten at most one too small for numerator / denominator to be
// below 1.
Fraction fraction_of(const BinaryValue& b) {
  // Doubled, or four times where the gaps differ, so that the midpoints are whole numbers.
  const int doubling = b.narrower_below ? 2 : 1;
  Fraction x{BigNumber(b.significand), BigNumber(1), BigNumber(1),
             BigNumber(b.narrower_below ? 2 : 1), 0};
  x.numerator <<= doubling;
  x.denominator <<= doubling;
  if (b.exponent >= 0) {
    x.numerator <<= b.exponent;
    x.below <<= b.exponent;
    x.above <<= b.exponent;
  } else {
    x.denominator <<= -b.exponent;
  }
  // The value is at least 2^(bits - 1 + exponent): this power is never too large.
  const int lowest_power_of_two = static_cast<int>(std::bit_width(b.significand)) - 1 + b.exponent;
  x.power = static_cast<int>(std::ceil(lowest_power_of_two * log10_of_2));
  if (x.power >= 0) {
    multiply_by_power_of_ten(x.denominator, x.power);
  } else {
    multiply_by_power_of_ten(x.numerator, -x.power);
    multiply_by_power_of_ten(x.below, -x.power);
    multiply_by_power_of_ten(x.above, -x.power);
  }
  return x;
}

// The next digit: the numerator times ten, divided by the denominator; the remainder stays.
int next_digit(Fraction& x) {
  x.numerator *= 10;
  int digit = 0;
  while (x.numerator >= x.denominator) {
    x.numerator -= x.denominator;
    ++digit;
  }
  return digit;
}

// For the doubles beyond everyday size: digit by digit, until the digits so far, or the same
// with the last one raised, lie between the midpoints: those are the fewest that read back.
// Where both do, the nearer is taken.
DecimalDigits shortest_by_long_arithmetic(const BinaryValue& b) {
  Fraction x = fraction_of(b);
  const auto reaches = [&b](const BigNumber& n, const BigNumber& limit) {
    return b.even ? n >= limit : n > limit;
  };
  // The first digit is that of the midpoint above, which may lie a power of ten higher.
  while (reaches(x.numerator + x.above, x.denominator)) {
    x.denominator *= 10;
    ++x.power;
  }
  DecimalDigits out;
  out.exponent = x.power - 1;
  for (;;) {
    const int digit = next_digit(x);
    x.below *= 10;
    x.above *= 10;
    const bool lower_reads_back = b.even ? x.numerator <= x.below : x.numerator < x.below;
    const bool higher_reads_back = reaches(x.numerator + x.above, x.denominator);
    // Seventeen digits always read back; the bound only keeps the array safe.
    if (!lower_reads_back && !higher_reads_back && out.count < DecimalDigits::capacity - 1) {
      out.digits[out.count++] = digit_character(digit);
      continue;
    }
    bool up = higher_reads_back;
    if (lower_reads_back && higher_reads_back) {
      const BigNumber twice = x.numerator + x.numerator;
      up = twice > x.denominator || (twice == x.denominator && digit % 2 == 1);
    }
    out.digits[out.count++] = digit_character(digit + (up ? 1 : 0));
    return out;
  }
}

// The exact digits, as many as asked, and the rest rounded off.
DecimalDigits rounded_by_long_arithmetic(const BinaryValue& b, int count) {
  Fraction x = fraction_of(b);
  while (x.numerator >= x.denominator) {
    x.denominator *= 10;
    ++x.power;
  }
  DecimalDigits out;
  out.exponent = x.power - 1;
  while (out.count < count) out.digits[out.count++] = digit_character(next_digit(x));

  const BigNumber twice = x.numerator + x.numerator;
  const bool odd = (out.digits[count - 1] - '0') % 2 == 1;
  if (twice > x.denominator || (twice == x.denominator && odd)) {
    int i = count - 1;
    while (i >= 0 && out.digits[i] == '9') out.digits[i--] = '0';
    if (i >= 0) {
      ++out.digits[i];
    } else {
      out.digits[0] = '1';  // 9.99 became 10.0
      ++out.exponent;
    }
  }
  return out;
}

DecimalDigits zero_digits(int count) {
  DecimalDigits zero;
  std::fill_n(zero.digits, count, '0');
  zero.count = count;
  return zero;
}

void put(NumberText& text, char c) {
  if (text.length < NumberText::capacity) text.characters[text.length++] = c;
}

void put(NumberText& text, std::string_view s) {
  for (char c : s) put(text, c);
}

void put_digits(NumberText& text, const char* digits, int count) {
  put(text, std::string_view(digits, static_cast<std::size_t>(count)));
}

// "nan", "inf" and their signs: true when v was one of them.
bool put_not_finite(NumberText& text, double v) {
  if (std::isfinite(v)) return false;
  if (std::signbit(v)) put(text, '-');
  put(text, std::isnan(v) ? "nan" : "inf");
  return true;
}

NumberText exponent_form(bool negative, const DecimalDigits& d) {
  NumberText text;
  if (negative) put(text, '-');
  put(text, d.digits[0]);
  if (d.count > 1) {
    put(text, '.');
    put_digits(text, d.digits + 1, d.count - 1);
  }
  put(text, d.exponent < 0 ? "e-" : "e+");
  const int exponent = std::abs(d.exponent);
  if (exponent >= 100) put(text, digit_character(exponent / 100));
  put(text, digit_character(exponent / 10 % 10));
  put(text, digit_character(exponent % 10));
  return text;
}

// strtod reads the decimal point of the locale the user chose, a comma in much of the world;
// the texts of this program always have ".".
class CNumericConventions {
 public:
  CNumericConventions()
      : c_(::newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0))),
        previous_(c_ != static_cast<locale_t>(0) ? ::uselocale(c_) : static_cast<locale_t>(0)) {}
  ~CNumericConventions() {
    if (c_ == static_cast<locale_t>(0)) return;
    ::uselocale(previous_);
    ::freelocale(c_);
  }
  CNumericConventions(const CNumericConventions&) = delete;
  CNumericConventions& operator=(const CNumericConventions&) = delete;

 private:
  locale_t c_;
  locale_t previous_;
};

}  // namespace

DecimalDigits shortest_digits(double v) {
  v = std::fabs(v);
  if (v == 0) return zero_digits(1);
  const BinaryValue b = binary_value(v);
  DecimalDigits d;
  // A whole number below 2^53 is its own shortest text: any decimal of fewer digits is a whole
  // number too, a unit or more away, and the doubles there lie at most a unit apart.
  if (b.exponent <= 0 && b.exponent > -53 &&
      (b.significand & ((std::uint64_t{1} << -b.exponent) - 1)) == 0) {
    put_whole_number(b.significand >> -b.exponent, 0, d);
    return d;
  }
  if (shortest_by_scaled_midpoints(b, d)) return d;
  return shortest_by_long_arithmetic(b);
}

DecimalDigits rounded_digits(double v, int count) {
  count = std::clamp(count, 1, DecimalDigits::capacity);
  v = std::fabs(v);
  if (v == 0) return zero_digits(count);
  return rounded_by_long_arithmetic(binary_value(v), count);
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
  if (v < 0) put(text, '-');
  if (d.exponent < 0) {
    put(text, "0.");
    for (int i = d.exponent + 1; i < 0; ++i) put(text, '0');
    put_digits(text, d.digits, d.count);
    return text;
  }
  const int whole_digits = d.exponent + 1;
  for (int i = 0; i < std::max(whole_digits, d.count); ++i) {
    if (i == whole_digits) put(text, '.');
    put(text, i < d.count ? d.digits[i] : '0');
  }
  return text;
}

std::optional<double> read_decimal(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  std::uint64_t whole = 0;  // the digits without the point, while they are few
  int digits = 0;
  int decimals = 0;
  bool point = false;
  for (char c : text.substr(negative ? 1 : 0)) {
    if (c >= '0' && c <= '9') {
      if (++digits <= 15) whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
      if (point) ++decimals;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;

  // Fifteen digits make a whole number below 2^53, and the power of ten is exact: their
  // quotient, rounded once, is the nearest double.
  if (digits <= 15) {
    const double value = static_cast<double>(whole) / exact_powers_of_ten[decimals];
    return negative ? -value : value;
  }

  // Longer texts go to strtod, which wants a terminating zero.
  char small[64];
  std::string large;
  const char* terminated = small;
  if (text.size() < sizeof small) {
    *std::copy(text.begin(), text.end(), small) = '\0';
  } else {
    large = text;
    terminated = large.c_str();
  }
  double value = 0;
  {
    const CNumericConventions c;
    value = std::strtod(terminated, nullptr);
  }
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace quelbex
