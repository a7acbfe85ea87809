#pragma once

namespace quelbex {

struct Machine;
class Console;

// Sets size_exceeded when n integer digits at d decimals would not fit a value field.
void check_size(Machine& m, int n, int d);
// The short tone of every refused key.
void error_beep(Console& con);
// The calculation error box: shows the message the selectors choose, waits for any key,
// restores the screen and finishes the operation.
void show_error_box(Machine& m, Console& con);

}  // namespace quelbex
