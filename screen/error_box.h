#pragma once

namespace quelbex {

struct Machine;
class Console;

// The calculation error box: shows the message the error selectors choose, waits for any key,
// puts the screen back and finishes the operation. Its caller returns at once.
void show_error_box(Machine& m, Console& con);

}  // namespace quelbex
