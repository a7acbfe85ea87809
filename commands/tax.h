#pragma once

namespace quelbex {

struct Machine;
class Console;

// V and U: the amount in the entry (in cents in add mode, as "+" takes it), the tax at the rate
// set, and the amount with tax (V) or without (U), written as the three lines of an operation;
// the last goes into the entry as a result. All three show the decimals of the amount, at least
// two, and add up as shown: V cuts the tax and adds it, U cuts the amount without tax and takes
// the tax as the difference, each cut under the rounding setting. The bell, and nothing else,
// with no rate set, no figure in the entry or in hexadecimal mode.
void add_tax(Machine& m, Console& con);
void take_out_tax(Machine& m, Console& con);

// Alt-V: with a figure in the entry, sets it as the tax rate (as keyed, never in cents) and writes
// the rate line; with none, writes the line of the rate in force, as a check. The bell for a rate
// out of range, for no rate to check and in hexadecimal mode.
void set_tax_rate(Machine& m, Console& con);

}  // namespace quelbex
