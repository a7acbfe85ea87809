#include "app/key_loop.h"

#include <string>
#include <utility>

#include "commands/add_mode.h"
#include "commands/adding.h"
#include "commands/chain.h"
#include "commands/clear.h"
#include "commands/colour_dialog.h"
#include "commands/confirm.h"
#include "commands/copy_out.h"
#include "commands/editor.h"
#include "commands/figures.h"
#include "commands/functions.h"
#include "commands/hex_mode.h"
#include "commands/item_count.h"
#include "commands/max_decimals.h"
#include "commands/memory.h"
#include "commands/paste.h"
#include "commands/print.h"
#include "commands/reference.h"
#include "commands/rounding.h"
#include "commands/tape_guards.h"
#include "commands/tax.h"
#include "commands/totals.h"
#include "console/console.h"
#include "engine/entry.h"
#include "engine/journal.h"
#include "engine/machine.h"
#include "engine/operations.h"
#include "engine/tape.h"
#include "screen/boxes.h"
#include "screen/clock.h"
#include "screen/entry_field.h"
#include "screen/tape_window.h"

namespace quelbex {

using keys::is_char;
using keys::is_letter;

namespace {

// The key table: every key tested in this order, and what it does. Returns once the key has been
// handled.
void route_key(Machine& m, Console& con, std::string_view key, FigureSource source) {
  // Leaving, scrolling, clearing, printing, copying out and editing act at any time, even on a
  // full tape.
  if (key == keys::esc) return confirm_exit(m, con);
  if (key == keys::up) return scroll_back(m, con);
  if (key == keys::down) return scroll_forward(m, con);
  if (key == keys::page_up) return page_back(m, con);
  if (key == keys::page_down) return page_forward(m, con);
  if (key == keys::home) return scroll_to_start(m, con);
  if (key == keys::f8) return confirm_clear(m, con);
  if (is_letter(key, 'P')) return print_tape(m, con);
  if (is_letter(key, 'Y')) return copy_entry(m, con);
  if (is_letter(key, 'W')) return copy_tape(m, con);
  if (key == keys::f9) return edit_tape(m, con);

  // Any other key first brings a scrolled-back tape window back to the latest lines.
  if (m.review_line != 0) end_review(m, con);

  // Clearing the entry, switching a mode and stepping the rounding need no room on the tape. In
  // hexadecimal mode A is a digit.
  if (is_letter(key, 'L')) return clear_entry(m, con);
  if (is_letter(key, 'H')) return enter_hex_mode(m, con);
  if (is_letter(key, 'A') && m.hex_mode == 0) return switch_add_mode(m, con);
  if (is_letter(key, 'K')) return switch_item_count(m);
  if (key == keys::alt_r) return step_rounding(m, con);

  // Every other key goes to the tape guards once the tape has no room left for it and for the
  // lines that close a total.
  if (m.tape_count >= tape_capacity) return tape_full_guard(m, con, key);
  if (m.tape_count >= tape_capacity - closing_lines(m)) return tape_nearly_full_guard(m, con, key);

  // While an operation waits for its second operand, the colour, mode, setting and memory keys
  // do nothing, and neither does a sub-total or total.
  if (m.pending_op == Operation::none) {
    // The colour keys exist only while the face is in colour.
    if (m.colours.colour_display == 'Y') {
      if (key == keys::alt_c) return colour_dialog(m, con);
      if (key == keys::alt_f10) return switch_to_monochrome(m, con);
    }
    if (is_letter(key, 'M')) return leave_hex_mode(m, con);
    if (key == keys::f10) return max_decimals_dialog(m, con);
    if (key == keys::alt_v) return set_tax_rate(m, con);
    if (key == keys::f1) return memory_enter(m, con);
    if (key == keys::f2) return memory_plus(m, con);
    if (key == keys::f3) return memory_minus(m, con);
    if (key == keys::f4) return minus_memory(m, con);
    if (key == keys::f5) return memory_times(m, con);
    if (key == keys::f6) return memory_over_entry(m, con);
    if (key == keys::f7) return entry_over_memory(m, con);
    if (is_letter(key, 'G')) return take_grand_total(m, con);
    if (keys::is_special(key)) return;  // every other special key is ignored

    // The first ordinary key after a total blanks the tape window; a T or S then does nothing
    // more, any other key goes on as usual.
    if (m.total_taken == 1) {
      clear_tape_window(m, con);
      m.total_taken = 0;
    } else {
      if (is_letter(key, 'T')) return take_total(m, con);
      if (is_letter(key, 'S')) return take_subtotal(m, con);
    }
  }

  // A reference line, the grand total and tax are refused while an operation waits for its
  // second operand.
  if (m.pending_op != Operation::none &&
      (is_char(key, '#') || is_letter(key, 'G') || is_letter(key, 'V') || is_letter(key, 'U'))) {
    return error_beep(con);
  }

  // A result carried into the entry is a finished number: the first figure keyed after it
  // starts a new one.
  if (m.entry_finished && figure_of_key(m, key) != 0) clear_entry(m, con);

  // The point, = and - act whether or not an operation waits. Enter is = too: a PC keypad has
  // no = key.
  if (is_char(key, '.')) return enter_point(m, con);
  if (is_char(key, '=') || key == keys::enter) return equals_key(m, con);
  if (is_char(key, '-')) return minus_key(m, con);

  // While an operation waits for its second operand, only figures count: no addition, no new
  // operation, no function.
  if (m.pending_op == Operation::none) {
    if (is_char(key, '+')) return add_entry(m, con);
    if (is_char(key, '#')) return reference_line(m, con);
    if (is_char(key, '*')) return start_operation(m, con, Operation::multiply);
    if (is_char(key, '/')) return start_operation(m, con, Operation::divide);
    if (is_char(key, '%')) return start_operation(m, con, Operation::percent);
    if (is_letter(key, 'Q')) return square_root(m, con);
    if (is_letter(key, 'X')) return start_operation(m, con, Operation::power);
    if (is_letter(key, 'O')) return trig_function(m, con, Operation::cosine);
    if (is_letter(key, 'I')) return trig_function(m, con, Operation::sine);
    if (is_letter(key, 'N')) return trig_function(m, con, Operation::tangent);
    if (is_letter(key, 'R')) return trig_function(m, con, Operation::arctangent);
    if (is_letter(key, 'V')) return add_tax(m, con);
    if (is_letter(key, 'U')) return take_out_tax(m, con);
  }

  // A hexadecimal entry holds at most ten characters: once full, every key that gets this far
  // beeps, figures or not.
  if (m.hex_mode == 1 && entry_is_full(m)) return error_beep(con);
  if (const char c = figure_of_key(m, key); c != 0) return enter_figure(m, con, c, source);
  // Anything else is ignored.
}

// What a tape guard handed on, once the command that met the guard has returned: the guard's
// box answers with the keys that make room, or that act on a full tape.
void act_on_tape_guard_answer(Machine& m, Console& con) {
  switch (std::exchange(m.tape_guard_answer, TapeGuardAnswer::none)) {
    case TapeGuardAnswer::none:
      return;
    case TapeGuardAnswer::total:
      return take_total_unconfirmed(m, con);
    case TapeGuardAnswer::print:
      return print_tape(m, con);
    case TapeGuardAnswer::clear:
      return clear_machine(m, con);  // at once, unconfirmed
    case TapeGuardAnswer::scroll_back:
      return scroll_back(m, con);
    case TapeGuardAnswer::scroll_forward:
      return scroll_forward(m, con);
    case TapeGuardAnswer::edit:
      return edit_tape(m, con);
    case TapeGuardAnswer::leave:
      return confirm_exit(m, con);
  }
}

// What every key finds: black on the display colour (handlers that print without choosing
// colours print in these) and the cursor on the last digit of the entry.
void ready_for_key(const Machine& m, Console& con) {
  con.set_colours(0, m.colours.display_colour);
  con.move_cursor(7, 42);
}

// Types the keys of a welcome paste one by one, each as the key loop would take it; typing stops
// at the first key that is refused or opens a box.
void type_pasted_keys(Machine& m, Console& con, std::string_view keys) {
  for (const char key : keys) {
    const long attention = con.attention_count();
    ready_for_key(m, con);
    con.set_cursor_visible(true);
    dispatch_key(m, con, {&key, 1}, FigureSource::pasted);
    if (m.program_ended || con.attention_count() != attention) return;
  }
}

}  // namespace

void dispatch_key(Machine& m, Console& con, std::string_view key, FigureSource source) {
  route_key(m, con, key, source);
  act_on_tape_guard_answer(m, con);
}

void key_loop(Machine& m, Console& con) {
  while (!m.program_ended) {
    ready_for_key(m, con);
    // Only here, waiting for an ordinary key, is a paste taken; everywhere else it is refused.
    const std::string key = con.read_key_or_paste();
    con.set_cursor_visible(true);
    if (key.empty()) {  // no key: keep the clock current and sleep until one may have come
      refresh_clock(m, con);
      wait_a_moment(m, con);
      continue;
    }
    if (key == keys::paste) {
      type_pasted_keys(m, con, take_pasted_keys(m, con));
    } else {
      dispatch_key(m, con, key, FigureSource::keyed);
    }
    // Each line goes to the journal as the key that made it ends, laid out as it was made: the
    // next key may switch to hexadecimal mode. Also after a key whose box saw the program end.
    journal_new_lines(m, con);
  }
}

}  // namespace quelbex
