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

namespace {

// A number keyed for the totals must fit them at the group's decimals, counted as the amount
// that "+" will add: in add mode a number keyed without a point is checked in cents. A second
// operand of a chain operation is checked only by the field length.
bool entry_fits_totals(Machine& m) {
  if (m.pending_op != Operation::none) return true;
  const AmountSize amount = entry_amount_size(m);
  const int d = std::max(m.running_decimals, amount.decimals);
  if (d != 0) {
    check_size(m, amount.int_digits, d);
    if (m.size_exceeded == 1) return false;
  }
  const int n = std::max(m.running_digits, amount.int_digits);
  check_size(m, n, amount.decimals);
  return m.size_exceeded == 0;
}

}  // namespace

void enter_figure(Machine& m, Console& con, char c, FigureSource source) {
  if (entry_is_full(m)) return error_beep(con);

  if (m.hex_mode == 0) {
    count_figure(m);
    if (source == FigureSource::pasted) m.entry_keyed_digits = false;
    if (!entry_fits_totals(m)) return show_error_box(m, con);
  }
  shift_into_entry(m, con, c);
}

void enter_point(Machine& m, Console& con) {
  if (m.hex_mode == 1) return;
  if (!entry_takes_point(m)) return error_beep(con);
  // After digits in cents the point makes the number the one keyed, which must fit as well.
  const bool was_in_cents = entry_in_cents(m);
  m.entry_has_point = 1;
  if (was_in_cents && !entry_fits_totals(m)) return show_error_box(m, con);
  shift_into_entry(m, con, '.');
}

}  // namespace quelbex
