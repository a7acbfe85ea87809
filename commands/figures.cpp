#include "commands/figures.h"

#include <algorithm>

#include "console/console.h"
#include "engine/entry.h"
#include "engine/limits.h"
#include "engine/machine.h"
#include "screen/boxes.h"
#include "screen/entry_field.h"
#include "screen/error_box.h"

namespace quelbex {

void enter_figure(Machine& m, Console& con, char c) {
  if (entry_is_full(m)) return error_beep(con);

  if (m.hex_mode == 0) {
    count_figure(m);
    // A number keyed for the totals must fit them at the group's decimals; a second operand of a
    // chain operation is checked only by the field length.
    if (m.pending_op == Operation::none) {
      const int d = std::max(m.running_decimals, m.entry_decimals);
      if (d != 0) {
        check_size(m, m.entry_int_digits, d);
        if (m.size_exceeded == 1) return show_error_box(m, con);
      }
      const int n = std::max(m.running_digits, m.entry_int_digits);
      check_size(m, n, m.entry_decimals);
      if (m.size_exceeded == 1) return show_error_box(m, con);
    }
  }
  shift_into_entry(m, con, c);
}

void enter_point(Machine& m, Console& con) {
  if (m.hex_mode == 1) return;
  if (!entry_takes_point(m)) return error_beep(con);
  m.entry_has_point = 1;
  shift_into_entry(m, con, '.');
}

}  // namespace quelbex
