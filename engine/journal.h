#pragma once

namespace quelbex {

struct Machine;
class Console;

// The journal keeps the tape after the machine is switched off: every line in the print layout
// with '\n' line ends, a blank line of one space before and after each SUB line and after each
// TOT line, each value with the decimals it showed when it was made (in hexadecimal mode, its
// hexadecimal text). Each line goes to the console's journal as one entry, its blank lines
// with it.

// Writes the lines made since the last call. The key loop calls it after every key and the
// program before every wait for a key; whatever changes a line or empties the tape calls it
// first.
void journal_new_lines(Machine& m, Console& con);

// A correction in the tape editor, before it is made: line `line` still holds its old value,
// shown with the decimals of the total group that starts at `group`, and becomes `new_value`,
// shown at `decimals`. "CHG", the new value field, then "line <n>, was <old value>".
void journal_correction(Machine& m, Console& con, int line, int group, double new_value,
                        int decimals);

// The machine is cleared with lines on the tape: the journal marks where they end.
void journal_cleared(Machine& m, Console& con);

}  // namespace quelbex
