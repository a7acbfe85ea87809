#pragma once

#include "engine/operations.h"

namespace quelbex {

struct Machine;

// The tape lines live in fixed arrays of Machine (tape_value, tape_code, tape_decimals), line n
// at index n. A line's code tells an amount, a sub-total and a total from the lines of the
// operations, which keep their own decimals. Amounts, sub-totals and totals line up on the
// decimals of their total group, which grow as the group gains decimals; tape_decimals keeps
// what every line showed when it was made, as the journal writes it.

// Adds one line at the end of the tape: the only way the tape grows. The caller has already made
// sure that the line fits. `decimals` are an operation line's own; the other lines take the
// group's decimals as they stand.
void append_tape_line(Machine& m, double value, TapeCode code, int decimals);

// The decimals with which a line is shown or printed, given the first line of the total group
// that is on display: amounts, sub-totals and totals line up on the group's decimals, operation
// lines keep their own.
int line_decimals(const Machine& m, int line, int group);

// Closes the current total group after its T line: the next amounts start a group of their own.
void close_total_group(Machine& m);

// The first line of the group in view: right after a total, the group that the total closed;
// otherwise the current group.
int group_in_view(const Machine& m);

}  // namespace quelbex
