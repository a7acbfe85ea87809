/*
 * Flips add mode, then hides the cursor and redraws the mode label to match.
 */
#include "commands/add_mode.h"

#include "console/console.h"
#include "engine/machine.h"
#include "screen/entry_field.h"

namespace quelbex {

void switch_add_mode(Machine& m, Console& con) {
  m.add_mode = !m.add_mode;
  con.set_cursor_visible(false);
  show_mode_label(m, con);
}

}  // namespace quelbex
