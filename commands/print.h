#pragma once

namespace quelbex {

struct Machine;
class Console;

// P: prints the whole tape. When the printer stops, the printer box lets the user put it right
// and go on (nothing is printed twice or lost) or give the job up. The tape, the registers and
// the window stay as they are.
void print_tape(Machine& m, Console& con);

}  // namespace quelbex
