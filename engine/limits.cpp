#include "engine/limits.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "engine/machine.h"

namespace quelbex {

namespace {

// The most integer digits n at d decimals for which n + n / 3 fits the integer positions of the
// display picture: the digits and their separators always fit the value fields.
constexpr std::array<int, 13> integer_digits_that_fit{
    most_integer_digits, 11, 11, 10, 9, 8, 8, 7, 6, 5, 5, 4, 3};

}  // namespace

void check_size(Machine& m, int n, int d) {
  m.size_exceeded = 0;
  if (d >= 0 && d <= 12 && n > integer_digits_that_fit[static_cast<std::size_t>(d)]) {
    m.size_exceeded = 1;
  }
}

int integer_digits_of_sum(double sum) {
  if (!std::isfinite(sum)) return 99;
  const double whole = std::fabs(std::floor(sum));
  int n = 1;
  for (double limit = 10; whole >= limit && n < 99; limit *= 10) ++n;
  return n;
}

const char* calculation_error_message(Machine& m) {
  if (m.overflow_total_flag == 1) {
    m.overflow_total_flag = 0;
    return "          MAXIMUM TOTAL SIZE EXCEEDED         ";
  }
  if (m.fraction_exponent_flag == 1) {
    m.fraction_exponent_flag = 0;
    return "      CANNOT PROCESS FRACTIONAL EXPONENT      ";
  }
  if (m.negative_root_flag == 1) {
    m.negative_root_flag = 0;
    return " CANNOT FIND SQUARE ROOT OF A NEGATIVE NUMBER ";
  }
  if (m.divide_by_zero_flag == 1) {
    m.divide_by_zero_flag = 0;
    return "            CANNOT DIVIDE BY ZERO             ";
  }
  if (m.convert_decimals_flag == 1) {
    m.convert_decimals_flag = 0;
    return "      CANNOT CONVERT VALUE WITH DECIMALS      ";
  }
  if (m.pending_op != Operation::none) return "         RESULT EXCEEDS MAXIMUM SIZE          ";
  return "          MAXIMUM ENTRY SIZE EXCEEDED         ";
}

}  // namespace quelbex
