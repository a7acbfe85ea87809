#pragma once

namespace quelbex {

struct Machine;
class Console;

// Sets size_exceeded when n integer digits at d decimals would not fit a value field.
void check_size(Machine& m, int n, int d);
// The integer digits of the whole part of a sum, the way the size limits count them: the largest
// whole number not above the sum, 0 counting as one digit. A sum that is no number at all counts
// as too many digits for any field.
int integer_digits_of_sum(double sum);
// The short tone of every refused key.
void error_beep(Console& con);
// The calculation error box: shows the message the selectors choose, waits for any key,
// restores the screen and finishes the operation.
void show_error_box(Machine& m, Console& con);

}  // namespace quelbex
