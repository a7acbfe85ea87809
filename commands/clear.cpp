#include "commands/clear.h"

#include "console/console.h"
#include "engine/journal.h"
#include "engine/machine.h"
#include "screen/clock.h"
#include "screen/entry_field.h"
#include "screen/tape_window.h"
#include "screen/value_field.h"

namespace quelbex {

void clear_machine(Machine& m, Console& con) {
  journal_cleared(m, con);
  con.set_cursor_visible(false);
  clear_tape_window(m, con);

  // The entry display and the three value displays show their zeros.
  show_empty_entry(m, con);
  for (int row : {11, 16, 21}) show_zero_field(m, con, row);

  con.set_colours(m.colours.display_colour, 0);
  refresh_clock(m, con);
  reset_machine(m);
}

}  // namespace quelbex
