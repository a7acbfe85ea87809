#pragma once

namespace quelbex {

struct Machine;
class Console;

void memory_enter(Machine& m, Console& con);       // F1, ME
void memory_plus(Machine& m, Console& con);        // F2, M+
void memory_minus(Machine& m, Console& con);       // F3, M-
void minus_memory(Machine& m, Console& con);       // F4, -M
void memory_times(Machine& m, Console& con);       // F5, M*
void memory_over_entry(Machine& m, Console& con);  // F6, M/
void entry_over_memory(Machine& m, Console& con);  // F7, /M

}  // namespace quelbex
