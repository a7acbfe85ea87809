#pragma once

namespace quelbex {

struct Machine;
class Console;

// Alt-R: the next rounding of results, 5/4, up, down and 5/4 again; kept in the settings file and
// shown under the clock while it is not 5/4.
void step_rounding(Machine& m, Console& con);

}  // namespace quelbex
