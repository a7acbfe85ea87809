#pragma once

namespace quelbex {

struct Machine;
class Console;

// Clears the screen and draws the calculator face in the colours in force, the date panel empty.
// Leaves the machine in decimal mode, " ADD" shown when add mode is on; the caller goes on with
// clear_machine, which fills the fields and the date panel.
void draw_face(Machine& m, Console& con);

// The rounding of results at row 7, columns 3 and 4, under the clock, in the outline colours of
// the blank cells there: "UP" or "DN", blank at 5/4.
void show_rounding(const Machine& m, Console& con);

}  // namespace quelbex
