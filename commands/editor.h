#pragma once

namespace quelbex {

struct Machine;
class Console;

// F9: the tape editor. A highlighter bar moves over the lines of the current total group (right
// after a total, of the group it closed); a number keyed and + or - replaces the amount under the
// bar, and the sub-total, total and grand total that hold it change with it, or the reference
// under the bar, which nothing holds. Esc ends the editing.
void edit_tape(Machine& m, Console& con);

}  // namespace quelbex
