#pragma once

namespace quelbex {

struct Machine;
class Console;

// A in decimal mode: add mode on or off. While it is on, "+", "-", M+, M- and -M take a number
// keyed without a point in cents, and " ADD" shows left of the entry.
void switch_add_mode(Machine& m, Console& con);

}  // namespace quelbex
