/*
 * Empties the entry register, and for a full reset also the tape, the registers, the error
 * selectors and the pending operation, while the modes and settings stay.
 */
#include "engine/machine.h"

namespace quelbex {

void empty_entry(Machine& m) {
  m.entry_text.assign(entry_length, ' ');
  m.entry_sign = 1;
  m.entry_has_point = 0;
  m.entry_int_digits = 0;
  m.entry_decimals = 0;
  m.entry_finished = false;
  m.entry_keyed_digits = false;
}

void reset_machine(Machine& m) {
  empty_entry(m);
  // Setting this before tape_count is zeroed has the emptied tape written to the tape file. An
  // already empty tape marks nothing.
  if (m.tape_count > 0) m.tape_changed = true;
  m.tape_count = 0;
  m.journaled_lines = 0;
  m.subtotal_count = 0;
  m.running_decimals = 0;
  m.running_digits = 0;
  m.tape_code = empty_tape_codes();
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
  m.pending_op = Operation::none;
  m.total_taken = 0;
  m.group_start = 1;
}

}  // namespace quelbex
