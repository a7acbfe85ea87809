#pragma once

#include <string_view>

namespace quelbex {

struct Machine;
class Console;

// The entry field on row 7: the 13 characters of the entry register from column 30, then the
// sign position, black on the display colour.

// Shows a text in the field from its first column.
void show_entry_text(const Machine& m, Console& con, std::string_view text);
// Shows the field of an empty entry: a zero and a blank sign position.
void show_empty_entry(const Machine& m, Console& con);
// The mode left of the field, columns 24 to 27: " HEX" in hexadecimal mode, " ADD" in add mode,
// black on the display colour; blank when neither is on.
void show_mode_label(const Machine& m, Console& con);
// A minus in the sign position: the number about to be keyed is negative.
void show_entry_minus(const Machine& m, Console& con);
// Shifts c into the entry register at the right, as on a desk calculator, and shows the field.
// The caller has made sure that there is room.
void shift_into_entry(Machine& m, Console& con, char c);
// Empties the entry register.
void clear_entry(Machine& m, Console& con);
// Ends every operation: nothing pending, the entry register empty.
void finish_operation(Machine& m, Console& con);

}  // namespace quelbex
