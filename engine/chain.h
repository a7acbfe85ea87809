/*
 * Declares the handlers that the key loop calls for operation keys and equals.
 */
#pragma once

namespace quelbex {

struct Machine;
class Console;

void start_operation(Machine& m, Console& con, int op);
void equals_key(Machine& m, Console& con);

}  // namespace quelbex
