#pragma once

namespace quelbex {

struct Machine;
class Console;

// Prepares the machine and the screen, then runs the key loop until the program ends.
void run_calculator(Machine& m, Console& con);

}  // namespace quelbex
