#include "tape/totals.h"

#include <string>

#include "console/console.h"
#include "engine/entry.h"
#include "engine/key_loop.h"
#include "engine/limits.h"
#include "engine/machine.h"
#include "functions/confirm.h"
#include "screen/boxes.h"
#include "screen/clock.h"
#include "tape/editor.h"
#include "tape/print.h"
#include "tape/store.h"
#include "tape/window.h"

namespace quelbex {

using keys::is_letter;
using keys::is_scan;

namespace {

constexpr std::string_view zero_text = "                0 ";

void show_zero(Machine& m, Console& con, int row) {
  con.set_colours(0, m.colours.display_colour);
  con.move_cursor(row, 3);
  con.print_text(zero_text);
}

// Waits, the clock running, for one of the keys a box accepts. Empty when no more keys will come.
template <typename Accepts>
std::string wait_for_box_key(Machine& m, Console& con, Accepts accepts) {
  for (;;) {
    con.set_cursor_visible(false);
    const std::string key = con.read_key();
    if (key.empty()) {
      refresh_clock(m, con);
      if (!wait_a_moment(m, con)) return key;
      continue;
    }
    if (accepts(key)) return key;
  }
}

// The keys the full box accepts; the nearly-full box takes T as well.
bool is_full_box_key(std::string_view k) {
  return is_letter(k, 'P') || keys::is_function_key(k, 8) || keys::is_function_key(k, 9) ||
         is_scan(k, keys::scan_end) || is_scan(k, keys::scan_up) || is_scan(k, keys::scan_down);
}

// What a key of the tape boxes does once the box is gone.
void act_on_box_key(Machine& m, Console& con, std::string_view key) {
  if (is_letter(key, 'T')) return take_total_unconfirmed(m, con);
  if (is_letter(key, 'P')) return print_tape(m, con);
  if (keys::is_function_key(key, 8)) return clear_machine(m, con);  // at once, unconfirmed
  if (is_scan(key, keys::scan_up)) return scroll_back(m, con);
  if (is_scan(key, keys::scan_down)) return scroll_forward(m, con);
  if (keys::is_function_key(key, 9)) return edit_tape(m, con);
  if (is_scan(key, keys::scan_end)) return confirm_exit(m, con);
}

}  // namespace

void take_subtotal(Machine& m, Console& con) {
  append_tape_line(m, m.subtotal, 'S', 0);
  ++m.subtotal_count;
  m.subtotal_lines[m.subtotal_count] = m.tape_count;
  m.subtotal = 0;
  show_new_tape_line(m, con);
  show_zero(m, con, 11);
}

void take_total(Machine& m, Console& con) {
  if (confirm_prompt(m, con, ConfirmKind::total) != 'Y') return;
  take_total_unconfirmed(m, con);
}

void take_total_unconfirmed(Machine& m, Console& con) {
  take_subtotal(m, con);
  append_tape_line(m, m.total, 'T', 0);
  m.total = 0;
  show_new_tape_line(m, con);
  show_zero(m, con, 16);
  close_total_group(m);
  m.total_taken = 1;
  finish_operation(m, con);
}

void nearly_full_handling(Machine& m, Console& con, std::string_view key) {
  // A total taken at 997 lines leaves 999, with no room for another SUB and TOT: the tape is as
  // good as full.
  if (m.tape_count > tape_capacity - 2) return full_handling(m, con, key);
  if (is_letter(key, 'T')) return take_total_unconfirmed(m, con);
  if (is_scan(key, keys::scan_end)) return confirm_exit(m, con);

  m.popup_save = con.save_area(12, 9, 5, 33);
  con.set_colours(m.colours.box_text_colour, m.colours.box_back_colour);
  draw_double_box(con, 12, 9,
                  {" MAXIMUM TAPE ENTRIES REACHED  ", " PLEASE PRESS 'T' TO TOTAL OUT ",
                   "    OR 'F8' TO CLEAR MACHINE   "});
  error_beep(con);
  con.set_colours(m.colours.display_colour, 0);

  const std::string answer = wait_for_box_key(
      m, con, [](std::string_view k) { return is_letter(k, 'T') || is_full_box_key(k); });
  if (answer.empty()) return;  // the program is ending: the box stays as it is
  con.writescreenarea(12, 9, m.popup_save);
  act_on_box_key(m, con, answer);
}

void full_handling(Machine& m, Console& con, std::string_view key) {
  if (is_scan(key, keys::scan_end)) return confirm_exit(m, con);

  m.popup_save = con.save_area(12, 9, 4, 24);
  con.set_colours(m.colours.box_text_colour, m.colours.box_back_colour);
  draw_double_box(con, 12, 9, {" PLEASE PRESS 'F8' TO ", "  CLEAR THE MACHINE   "});
  error_beep(con);
  con.set_colours(m.colours.display_colour, 0);

  // T is not offered: the tape has no room for another total.
  const std::string answer = wait_for_box_key(m, con, is_full_box_key);
  if (answer.empty()) return;
  con.writescreenarea(12, 9, m.popup_save);
  act_on_box_key(m, con, answer);
}

}  // namespace quelbex
