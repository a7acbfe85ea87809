#include "screen/error_box.h"

#include "console/console.h"
#include "engine/limits.h"
#include "engine/machine.h"
#include "screen/boxes.h"
#include "screen/entry_field.h"

namespace quelbex {

void show_error_box(Machine& m, Console& con) {
  const Box box =
      open_box(m, con, 12, 9,
               {calculation_error_message(m), "     PRESS ANY KEY TO CLEAR AND TRY AGAIN     "});
  error_beep(con);

  // Any key closes the box and does nothing else. The clock stands still meanwhile.
  con.set_colours(m.colours.display_colour, 0);
  if (wait_for_box_key(m, con, Clock::stands_still).empty()) return;
  close_box(con, box);
  finish_operation(m, con);
}

}  // namespace quelbex
