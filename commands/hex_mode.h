#pragma once

namespace quelbex {

struct Machine;
class Console;

// The H and M keys: hexadecimal keying and display, and back to decimal.
void enter_hex_mode(Machine& m, Console& con);
void leave_hex_mode(Machine& m, Console& con);

}  // namespace quelbex
