#pragma once

namespace quelbex {

struct Machine;
class Console;

void enter_hex_mode(Machine& m, Console& con);
void leave_hex_mode(Machine& m, Console& con);

}  // namespace quelbex
