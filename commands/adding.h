#pragma once

namespace quelbex {

struct Machine;
class Console;

// Adds v, which has d decimals, to the sub-total and the total and writes an add line on the
// tape. Refuses a total that would not fit the value fields.
void add_value(Machine& m, Console& con, double v, int d);
// The "+" key: adds the entry register.
void add_entry(Machine& m, Console& con);
// The "-" key: on an empty entry it marks the next entry negative, otherwise it subtracts.
void minus_key(Machine& m, Console& con);

}  // namespace quelbex
