#include "engine/key_loop.h"

#include <string>

#include "colours/dialog.h"
#include "console/console.h"
#include "engine/adding.h"
#include "engine/chain.h"
#include "engine/entry.h"
#include "engine/limits.h"
#include "engine/machine.h"
#include "engine/paste.h"
#include "functions/confirm.h"
#include "functions/hex.h"
#include "functions/max_decimals.h"
#include "functions/memory.h"
#include "functions/scientific.h"
#include "screen/clock.h"
#include "tape/editor.h"
#include "tape/journal.h"
#include "tape/print.h"
#include "tape/totals.h"
#include "tape/window.h"

namespace quelbex {

using keys::is_char;
using keys::is_letter;
using keys::is_scan;

namespace {

// The ordinary keys: everything that passed the tape guards. Returns when the key has been
// handled.
void dispatch_ordinary_key(Machine& m, Console& con, std::string_view key) {
  // While an operation waits for its second operand, the colour, mode, setting and memory keys
  // do nothing, and neither does a sub-total or total.
  if (m.pending_op == op_none) {
    // The colour keys exist only while the face is in colour.
    if (m.colours.colour_display == 'Y') {
      if (is_scan(key, keys::scan_alt_c)) return colour_dialog(m, con);
      if (is_scan(key, keys::scan_alt_f10)) return switch_to_monochrome(m, con);
    }
    if (is_letter(key, 'M')) return leave_hex_mode(m, con);
    if (keys::is_function_key(key, 10)) return max_decimals_dialog(m, con);
    if (keys::is_function_key(key, 1)) return memory_enter(m, con);
    if (keys::is_function_key(key, 2)) return memory_plus(m, con);
    if (keys::is_function_key(key, 3)) return memory_minus(m, con);
    if (keys::is_function_key(key, 4)) return minus_memory(m, con);
    if (keys::is_function_key(key, 5)) return memory_times(m, con);
    if (keys::is_function_key(key, 6)) return memory_over_entry(m, con);
    if (keys::is_function_key(key, 7)) return entry_over_memory(m, con);
    if (keys::is_extended(key)) return;  // every other special key is ignored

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

  // A result carried into the entry is a finished number: the first figure keyed after it
  // starts a new one.
  if (m.entry_finished && figure_of_key(m, key) != 0) clear_entry(m, con);

  // The point, = and - act whether or not an operation waits. Enter is = too: a PC keypad has
  // no = key.
  if (is_char(key, '.')) return enter_point(m, con);
  if (is_char(key, '=') || key == keys::enter) return equals_key(m, con);
  if (is_char(key, '-')) return minus_key(m, con);

  // While an operation waits for its second operand, only digits (and the keys above) count:
  // no addition, no new operation, no function.
  if (m.pending_op == op_none) {
    if (is_char(key, '+')) return add_entry(m, con);
    if (is_char(key, '*')) return start_operation(m, con, op_multiply);
    if (is_char(key, '/')) return start_operation(m, con, op_divide);
    if (is_char(key, '%')) return start_operation(m, con, op_percent);
    if (is_letter(key, 'Q')) return square_root(m, con);
    if (is_letter(key, 'X')) return start_operation(m, con, op_power);
    if (is_letter(key, 'O')) return trig_function(m, con, op_cosine);
    if (is_letter(key, 'I')) return trig_function(m, con, op_sine);
    if (is_letter(key, 'N')) return trig_function(m, con, op_tangent);
    if (is_letter(key, 'R')) return trig_function(m, con, op_arctangent);
  }

  // A hexadecimal entry holds at most ten characters: once full, every key that gets this far
  // beeps, digits or not.
  if (m.hex_mode == 1 && m.entry_text[3] != ' ') return error_beep(con);
  if (const char c = figure_of_key(m, key); c != 0) return enter_character(m, con, c);
  // Anything else is ignored.
}

}  // namespace

void dispatch_key(Machine& m, Console& con, std::string_view key) {
  // Leaving, scrolling, clearing, printing and editing act at any time, even on a full tape.
  if (is_char(key, 27)) return confirm_exit(m, con);
  if (is_scan(key, keys::scan_up)) return scroll_back(m, con);
  if (is_scan(key, keys::scan_down)) return scroll_forward(m, con);
  if (is_scan(key, keys::scan_page_up)) return page_back(m, con);
  if (is_scan(key, keys::scan_page_down)) return page_forward(m, con);
  if (is_scan(key, keys::scan_home)) return scroll_to_start(m, con);
  if (keys::is_function_key(key, 8)) return confirm_clear(m, con);
  if (is_letter(key, 'P')) return print_tape(m, con);
  if (keys::is_function_key(key, 9)) return edit_tape(m, con);
  // Any other key first brings a scrolled-back tape window back to the latest lines.
  if (m.review_line != 0) end_review(m, con);
  // Clearing the entry and switching to hexadecimal need no room on the tape.
  if (is_letter(key, 'L')) return clear_entry(m, con);
  if (is_letter(key, 'H')) return enter_hex_mode(m, con);
  // Every other key goes to the tape guards once the tape has no room left for it and for the
  // closing SUB and TOT lines.
  if (m.tape_count >= tape_capacity) return full_handling(m, con, key);
  if (m.tape_count >= tape_capacity - 2) return nearly_full_handling(m, con, key);
  dispatch_ordinary_key(m, con, key);
}

bool wait_a_moment(Machine& m, Console& con) {
  if (!con.wait_for_input()) m.program_ended = true;
  return !m.program_ended;
}

void ready_for_key(const Machine& m, Console& con) {
  con.set_colours(0, m.colours.display_colour);
  con.move_cursor(7, 42);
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
      add_pasted_numbers(m, con);
    } else {
      dispatch_key(m, con, key);
    }
    // Also after a key whose box saw the program end: its lines are kept.
    journal_new_lines(m, con);
  }
}

}  // namespace quelbex
