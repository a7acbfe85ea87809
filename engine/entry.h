#pragma once

#include <string_view>

namespace quelbex {

struct Machine;
class Console;

// The entry register: digits, the point and (in hexadecimal mode) A-F shift in from the right.
void enter_character(Machine& m, Console& con, char c);
void enter_point(Machine& m, Console& con);
void clear_entry(Machine& m, Console& con);
// The character that a key puts into a number, or 0: a digit, the point in decimal mode, a
// hexadecimal letter (in upper case) in hexadecimal mode.
char figure_of_key(const Machine& m, std::string_view key);
// Shifts c in at the right, as on a desk calculator, and shows the field. The caller has made
// sure that there is room.
void shift_into_entry(Machine& m, Console& con, char c);
// Ends every operation: nothing pending, the entry register empty.
void finish_operation(Machine& m, Console& con);
// True while nothing is keyed in the entry register (a minus keyed for it may still be shown).
bool entry_is_empty(const Machine& m);
// The value of the entry register with its sign.
double entry_value(const Machine& m);

}  // namespace quelbex
