#pragma once

namespace quelbex {

struct Machine;

// The most integer digits a value of the machine has: those of the value fields at 0 decimals.
inline constexpr int most_integer_digits = 13;

// Sets size_exceeded when n integer digits at d decimals would not fit a value field.
void check_size(Machine& m, int n, int d);
// The integer digits of the whole part of a sum, the way the size limits count them: the largest
// whole number not above the sum, 0 counting as one digit. A sum that is no number at all counts
// as too many digits for any field.
int integer_digits_of_sum(double sum);
// The message of the calculation error box: the first error selector that is set chooses it and
// is reset; with none set, a result too large while an operation waits, otherwise an entry too
// large.
const char* calculation_error_message(Machine& m);

}  // namespace quelbex
