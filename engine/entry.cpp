#include "engine/entry.h"

#include "console/console.h"
#include "engine/machine.h"

namespace quelbex {

// Not built yet: the key does nothing.
void enter_character(Machine&, Console&, char) {}
void enter_point(Machine&, Console&) {}
void clear_entry(Machine&, Console&) {}
void finish_operation(Machine& m, Console&) {
  m.pending_op = op_none;
}

double entry_value(const Machine&) {
  return 0;
}

}  // namespace quelbex
