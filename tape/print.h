#pragma once

namespace quelbex {

struct Machine;
class Console;

void print_tape(Machine& m, Console& con);

}  // namespace quelbex
