#include "commands/totals.h"

#include "commands/confirm.h"
#include "commands/tape_guards.h"
#include "console/console.h"
#include "engine/limits.h"
#include "engine/machine.h"
#include "engine/tape.h"
#include "screen/boxes.h"
#include "screen/entry_field.h"
#include "screen/error_box.h"
#include "screen/tape_window.h"
#include "screen/value_field.h"

namespace quelbex {

namespace {

// The SUB line, and before it, while the item count is on, the NO. line with the number of items
// since the last total.
void write_subtotal(Machine& m, Console& con) {
  if (m.item_count) {
    record_tape_line(m, con, items_since_total(m, m.tape_count + 1), TapeCode::item_count, 0);
  }
  append_tape_line(m, m.subtotal, TapeCode::subtotal, 0);
  ++m.subtotal_count;
  m.subtotal_lines[m.subtotal_count] = m.tape_count;
  m.subtotal = 0;
  show_new_tape_line(m, con);
  show_zero_field(m, con, 11);
}

}  // namespace

void take_subtotal(Machine& m, Console& con) {
  // With its count line a sub-total writes two lines, and must still leave room for a total.
  const int lines = m.item_count ? 2 : 1;
  if (m.tape_count + lines + closing_lines(m) > tape_capacity) {
    return tape_nearly_full_guard(m, con, keys::none);
  }
  write_subtotal(m, con);
}

void take_total(Machine& m, Console& con) {
  if (confirm_prompt(m, con, ConfirmKind::total) != 'Y') return;
  take_total_unconfirmed(m, con);
}

void take_total_unconfirmed(Machine& m, Console& con) {
  write_subtotal(m, con);
  append_tape_line(m, m.total, TapeCode::total, 0);
  m.total = 0;
  show_new_tape_line(m, con);
  show_zero_field(m, con, 16);
  close_total_group(m, m.tape_count);
  m.total_taken = 1;
  finish_operation(m, con);
}

void take_grand_total(Machine& m, Console& con) {
  const GrandTotal grand = grand_total_at(m, m.tape_count + 1);
  if (grand.totals == 0) return error_beep(con);  // no total since the last grand total
  check_size(m, integer_digits_of_sum(grand.value), grand.decimals);
  if (m.size_exceeded == 1) {
    m.overflow_total_flag = 1;
    return show_error_box(m, con);
  }
  record_tape_line(m, con, grand.value, TapeCode::grand_total, grand.decimals);
}

}  // namespace quelbex
