/*
 * Declares the dialog that sets the maximum decimals, 0 to 12, for multiply and divide.
 */
#pragma once

namespace quelbex {

struct Machine;
class Console;

// Does nothing in hex mode; Esc keeps the old value.
void max_decimals_dialog(Machine& m, Console& con);

}  // namespace quelbex
