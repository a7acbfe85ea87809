#pragma once

namespace quelbex {

struct Machine;
class Console;

// The keys of a number: digits, in hexadecimal mode A-F too, and the point. Each shifts in at
// the right of the entry register, as on a desk calculator.
void enter_figure(Machine& m, Console& con, char c);
void enter_point(Machine& m, Console& con);

}  // namespace quelbex
