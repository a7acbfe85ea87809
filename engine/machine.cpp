#include "engine/machine.h"

#include "console/console.h"
#include "screen/clock.h"
#include "tape/journal.h"
#include "tape/window.h"

namespace quelbex {

void clear_machine(Machine& m, Console& con) {
  journal_cleared(m, con);
  con.set_cursor_visible(false);
  clear_tape_window(m, con);

  // The entry display and the three value displays show their zeros.
  con.set_colours(0, m.colours.display_colour);
  con.move_cursor(7, 30);
  con.print_text("            0 ");
  con.new_line();
  for (int row : {11, 16, 21}) {
    con.move_cursor(row, 3);
    con.print_text("                0 ");
    con.new_line();
  }

  con.set_colours(m.colours.display_colour, 0);
  refresh_clock(m, con);

  m.tape_count = 0;
  m.journaled_lines = 0;
  m.subtotal_count = 0;
  m.running_decimals = 0;
  m.running_digits = 0;
  m.entry_has_point = 0;
  m.tape_code.assign(tape_capacity + 1, ' ');
  m.entry_text.assign(entry_length, ' ');
  m.entry_finished = false;
  m.total = 0;
  m.subtotal = 0;
  m.memory_value = 0;
  m.memory_decimals = 0;
  m.review_line = 0;
  m.overflow_total_flag = 0;
  m.group_decimals[1] = 0;
  m.negative_root_flag = 0;
  m.divide_by_zero_flag = 0;
  m.fraction_exponent_flag = 0;
  m.pending_op = op_none;
  m.total_taken = 0;
  m.entry_decimals = 0;
  m.entry_int_digits = 0;
  m.group_start = 1;
  m.entry_sign = 1;
}

}  // namespace quelbex
