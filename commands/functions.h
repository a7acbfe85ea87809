#pragma once

namespace quelbex {

struct Machine;
class Console;

// Q: the square root of the entry.
void square_root(Machine& m, Console& con);
// Cosine, sine, tangent or arctangent of the entry, by the pending operation it records.
void trig_function(Machine& m, Console& con, int op);

}  // namespace quelbex
