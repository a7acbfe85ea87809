#include "commands/memory.h"

#include <algorithm>

#include "commands/adding.h"
#include "commands/chain.h"
#include "console/console.h"
#include "engine/entry.h"
#include "engine/machine.h"
#include "engine/operations.h"
#include "screen/entry_field.h"
#include "screen/tape_window.h"
#include "screen/value_field.h"

namespace quelbex {

namespace {

// F2 to F4 add the memory and the entry's amount, each with the sign given, like +, with the
// decimals of the amount or of the memory, whichever has more.
void add_with_memory(Machine& m, Console& con, int memory_sign, int entry_sign) {
  const EntryAmount amount = entry_amount(m);
  add_value(m, con, memory_sign * m.memory_value + entry_sign * amount.value,
            std::max(amount.decimals, m.memory_decimals));
}

}  // namespace

void memory_enter(Machine& m, Console& con) {
  m.memory_value = entry_value(m);
  m.memory_decimals = m.entry_decimals;
  show_memory(m, con);
  finish_operation(m, con);
}

void memory_plus(Machine& m, Console& con) {
  add_with_memory(m, con, 1, 1);
}

void memory_minus(Machine& m, Console& con) {
  add_with_memory(m, con, 1, -1);
}

void minus_memory(Machine& m, Console& con) {
  add_with_memory(m, con, -1, 1);
}

void memory_times(Machine& m, Console& con) {
  if (!tape_has_room_for_operation(m, con)) return;
  const OperationCodes codes = operation_codes(Operation::multiply);
  record_tape_line(m, con, entry_value(m), codes.first, m.entry_decimals);
  m.entry_decimals = m.memory_decimals;
  m.pending_op = Operation::multiply;
  complete_operation_with(m, con, m.memory_value);
}

void memory_over_entry(Machine& m, Console& con) {
  if (!tape_has_room_for_operation(m, con)) return;
  const OperationCodes codes = operation_codes(Operation::divide);
  record_tape_line(m, con, m.memory_value, codes.first, m.memory_decimals);
  m.pending_op = Operation::divide;
  complete_operation(m, con);  // the entry is the divisor
}

void entry_over_memory(Machine& m, Console& con) {
  if (!tape_has_room_for_operation(m, con)) return;
  const OperationCodes codes = operation_codes(Operation::divide);
  record_tape_line(m, con, entry_value(m), codes.first, m.entry_decimals);
  m.pending_op = Operation::divide;
  m.entry_decimals = m.memory_decimals;
  complete_operation_with(m, con, m.memory_value);  // the memory is the divisor
}

}  // namespace quelbex
