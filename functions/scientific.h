#pragma once

namespace quelbex {

struct Machine;
class Console;

void square_root(Machine& m, Console& con);
// Cosine, sine, tangent or arctangent of the entry, by the pending operation it records.
void trig_function(Machine& m, Console& con, int op);

}  // namespace quelbex
