/*
 * Adds an amount to the running sub-total and total: checks that the new total fits, scrolls the
 * tape window, lines up visible group lines when decimals grow, shows the amount and registers,
 * then appends an amount line and finishes the operation. The minus key either marks the next
 * entry negative or subtracts by flipping the sign and adding.
 */
#include "commands/adding.h"

#include <algorithm>

#include "console/console.h"
#include "engine/entry.h"
#include "engine/limits.h"
#include "engine/machine.h"
#include "engine/operations.h"
#include "engine/tape.h"
#include "screen/entry_field.h"
#include "screen/error_box.h"
#include "screen/tape_window.h"
#include "screen/value_field.h"

namespace quelbex {

void add_value(Machine& m, Console& con, double v, int d) {
  const int n = integer_digits_of_sum(m.total + v);
  const int k = std::max(m.running_decimals, d);
  // The size check comes before any screen change, so a refused total leaves the tape and window
  // untouched.
  check_size(m, n, k);
  if (m.size_exceeded == 1) {
    m.overflow_total_flag = 1;
    return show_error_box(m, con);
  }
  if (n > m.running_digits) m.running_digits = n;

  con.set_cursor_visible(false);
  scroll_tape_window(m, con, CellScreen::scroll_up);

  // More decimals in the group: the amounts, sub-totals and totals still in view line up again.
  if (d > m.running_decimals) {
    m.running_decimals = d;
    m.group_decimals[m.group_start] = d;
    con.set_colours(m.colours.display_colour, 0);
    for (int row = 2; row <= 4; ++row) {
      const int line = m.tape_count - 4 + row;  // row 4 holds the newest line
      // Lines of an earlier group keep other decimals, so their row is blanked.
      if (line < m.group_start) {
        con.move_cursor(row, 24);
        con.print_text(blank_window_row);
        continue;
      }
      if (lines_up_on_group_decimals(m.tape_code[line])) {
        con.move_cursor(row, 28);
        show_value(m, con, m.tape_value[line], m.running_decimals);
      }
    }
  }

  con.set_colours(m.colours.display_colour, 0);
  con.move_cursor(5, 28);
  show_value(m, con, v, m.running_decimals);

  m.total += v;
  m.subtotal += v;
  show_registers(m, con);

  append_tape_line(m, v, TapeCode::amount, 0);
  finish_operation(m, con);
}

void add_entry(Machine& m, Console& con) {
  const EntryAmount amount = entry_amount(m);
  add_value(m, con, amount.value, amount.decimals);
}

void minus_key(Machine& m, Console& con) {
  if (entry_is_empty(m)) {
    m.entry_sign = -1;
    return show_entry_minus(m, con);
  }
  // While an operation waits for its second operand, minus on a keyed entry does nothing.
  if (m.pending_op != Operation::none) return;
  // Flipping the sign makes minus subtract: an entry of 5 is added as -5.
  m.entry_sign = -m.entry_sign;
  add_entry(m, con);
}

}  // namespace quelbex
