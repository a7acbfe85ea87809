#pragma once

namespace quelbex {

struct Machine;
class Console;

// Empties the registers, the tape and the displays, after marking in the journal where the
// tape's lines end. Hexadecimal mode, add mode, the maximum-decimals setting and the colours
// stay.
void clear_machine(Machine& m, Console& con);

}  // namespace quelbex
