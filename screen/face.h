#pragma once

namespace quelbex {

struct Machine;
class Console;

// Clears the screen and draws the calculator face in the colours in force, the date panel empty.
// Leaves the machine in decimal mode, " ADD" shown when add mode is on; the caller goes on with
// clear_machine, which fills the fields and the date panel.
void draw_face(Machine& m, Console& con);

}  // namespace quelbex
