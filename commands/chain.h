#pragma once

#include "engine/operations.h"

namespace quelbex {

struct Machine;
class Console;

// False, with the nearly-full guard called, when an operation that records several lines would not
// leave room on the tape for them and for the lines that close a total.
bool tape_has_room_for_operation(Machine& m, Console& con);

// The chain operations: *, /, X and % record the first operand and wait; = records the second
// operand and the result, and carries the result into the entry register.
void start_operation(Machine& m, Console& con, Operation op);
void equals_key(Machine& m, Console& con);
// Records the entry as the second operand of the pending operation and computes.
void complete_operation(Machine& m, Console& con);
// The same from the recording of the second operand on, with an operand the caller gives (the
// memory keys); the line takes the current entry_decimals.
void complete_operation_with(Machine& m, Console& con, double second);
// Analyses result_value, cuts it to the decimals it keeps under the rounding setting, writes and
// shows the result line of the pending operation and carries the result into the entry register
// when it fits.
void record_result(Machine& m, Console& con);
// The same for a result_value already cut to its decimals, which it keeps whatever the maximum
// decimals: the analysis finds only whether it fits and its integer digits.
void record_cut_result(Machine& m, Console& con, int decimals);

}  // namespace quelbex
