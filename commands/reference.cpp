#include "commands/reference.h"

#include "console/console.h"
#include "engine/entry.h"
#include "engine/machine.h"
#include "engine/operations.h"
#include "screen/boxes.h"
#include "screen/entry_field.h"
#include "screen/tape_window.h"

namespace quelbex {

void reference_line(Machine& m, Console& con) {
  // A reference is a number someone keyed: with none (a minus alone is none) there is nothing
  // to keep.
  if (entry_is_empty(m)) return error_beep(con);
  double v = entry_value(m);
  if (v == 0) v = 0;  // a minus before a lone point leaves no sign on a zero
  record_tape_line(m, con, v, TapeCode::reference, m.entry_decimals);
  finish_operation(m, con);
}

}  // namespace quelbex
