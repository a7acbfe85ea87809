/*
 * Q and the trig keys work on the entry in one step: each checks that the tape has room, writes
 * the entry with the first code of its operation at the entry's decimals, puts the function's
 * value in result_value, sets pending_op and hands on to record_result. A negative entry for the
 * root raises negative_root_flag and shows the error box, leaving the tape alone.
 */
#include "commands/functions.h"

#include "commands/chain.h"
#include "console/console.h"
#include "console/maths_library.h"
#include "engine/entry.h"
#include "engine/machine.h"
#include "engine/operations.h"
#include "screen/error_box.h"
#include "screen/tape_window.h"

namespace quelbex {

void square_root(Machine& m, Console& con) {
  // Only the sign is looked at, so a minus on an empty entry is refused too.
  if (m.entry_sign == -1) {
    m.negative_root_flag = 1;
    return show_error_box(m, con);
  }
  if (!tape_has_room_for_operation(m, con)) return;
  const double x = entry_value(m);
  record_tape_line(m, con, x, operation_codes(Operation::square_root).first, m.entry_decimals);
  m.result_value = maths::sqrt(x);
  m.pending_op = Operation::square_root;
  record_result(m, con);
}

void trig_function(Machine& m, Console& con, Operation op) {
  if (!tape_has_room_for_operation(m, con)) return;
  const double x = entry_value(m);
  record_tape_line(m, con, x, operation_codes(op).first, m.entry_decimals);
  // Radians, both ways.
  switch (op) {
    case Operation::cosine:
      m.result_value = maths::cos(x);
      break;
    case Operation::sine:
      m.result_value = maths::sin(x);
      break;
    case Operation::tangent:
      m.result_value = maths::tan(x);
      break;
    // Any other operation passed in gets the arctangent.
    default:
      m.result_value = maths::atan(x);
      break;
  }
  m.pending_op = op;
  record_result(m, con);
}

}  // namespace quelbex
