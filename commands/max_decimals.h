#pragma once

namespace quelbex {

struct Machine;
class Console;

// F10: the dialog that sets how many decimals the result of an operation keeps at most (0 to 12).
void max_decimals_dialog(Machine& m, Console& con);

}  // namespace quelbex
