#pragma once

namespace quelbex {

struct Machine;
class Console;

// The # key: writes the number in the entry on the tape as a reference line (an invoice or
// cheque number, a date), with its own decimals and sign, and adds it to nothing.
void reference_line(Machine& m, Console& con);

}  // namespace quelbex
