#pragma once

#include "engine/pictures.h"

namespace quelbex {

struct Machine;
class Console;

// The value fields: 18 characters, the sign position last, black on the display colour. The
// sub-total stands on row 11, the total on row 16 and the memory on row 21, from column 3.

// Prints v in a value field at the cursor, with d decimals and its digits grouped as asked (or
// as hexadecimal text in hexadecimal mode), in the current colours.
void show_value(const Machine& m, Console& con, double v, int d,
                Grouping grouping = Grouping::thousands);
// The sub-total, the total, or both, at the group's decimals, in the mode in force.
void show_subtotal(const Machine& m, Console& con);
void show_total(const Machine& m, Console& con);
void show_registers(const Machine& m, Console& con);
// The memory at its own decimals, in the mode in force.
void show_memory(const Machine& m, Console& con);
// A value field of the given row showing zero, as a register that was just emptied does.
void show_zero_field(const Machine& m, Console& con, int row);

}  // namespace quelbex
