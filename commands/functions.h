#pragma once

#include "engine/operations.h"

namespace quelbex {

struct Machine;
class Console;

// Q: the square root of the entry.
void square_root(Machine& m, Console& con);
// Cosine, sine, tangent or arctangent of the entry, in radians.
void trig_function(Machine& m, Console& con, Operation op);

}  // namespace quelbex
