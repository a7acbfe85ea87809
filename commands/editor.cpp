#include "commands/editor.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/cp437.h"
#include "engine/entry.h"
#include "engine/journal.h"
#include "engine/limits.h"
#include "engine/machine.h"
#include "engine/operations.h"
#include "engine/tape.h"
#include "screen/boxes.h"
#include "screen/clock.h"
#include "screen/entry_field.h"
#include "screen/tape_window.h"
#include "screen/value_field.h"

namespace quelbex {

using keys::is_char;
using keys::is_letter;

namespace {

constexpr std::string_view blank_message = "                                                ";

void set_window_colours(Machine& m, Console& con) {
  con.set_colours(m.colours.display_colour, 0);
}
// The bar, the new number and the messages: black on the display colour.
void set_display_colours(Machine& m, Console& con) {
  con.set_colours(0, m.colours.display_colour);
}
void set_box_colours(Machine& m, Console& con) {
  con.set_colours(m.colours.box_text_colour, m.colours.box_back_colour);
}

// The line under the highlighter bar: row 4 of the window, one above the line on row 5.
// review_line may be one past the newest line; row 5 is then blank and the bar holds the newest.
int bar_line(const Machine& m) {
  return m.review_line - 1;
}

// The group being edited: right after a total, the group that the total closed (up to its T
// line); otherwise the current group, up to the newest line.
int edit_floor(const Machine& m) {
  return group_in_view(m);
}
int edit_ceiling(const Machine& m) {
  return m.total_taken == 1 ? m.group_start - 1 : m.tape_count;
}

// Shows the bar line in the current colours. A line before the group is not shown: the window
// shows only the group being edited.
void show_bar_line(Machine& m, Console& con) {
  const int line = bar_line(m);
  if (line < m.review_floor) {
    con.set_cursor_visible(false);
    return print_at(con, 4, 24, blank_window_row);
  }
  show_tape_line(m, con, 4, line);
}

// The highlighter bar across row 4; it covers the frame's marks on either side.
void draw_bar(Machine& m, Console& con) {
  set_display_colours(m, con);
  con.set_cursor_visible(false);
  print_at(con, 4, 23,
           cp437::single_t_left + std::string(blank_window_row) + cp437::single_t_right);
  show_bar_line(m, con);
}

// The help in the edit box, 48 characters between its sides (\x18 and \x19 are the up and down
// arrows); rows 17 and 18 are left for the messages.
Box open_edit_box(Machine& m, Console& con) {
  return open_box(
      m, con, 12, 27,
      {" MOVE VALUE TO BE CHANGED UNDER HIGHLIGHTER BAR ",
       " USING \x18\x19 KEYS. ENTER NEW NUMBER THEN PRESS '+' ",
       " TO ADD OR '-' TO SUBTRACT.   ENTER 0 TO DELETE ",
       " VALUE.    PRESS 'Esc' WHEN COMPLETE.           ", blank_message, blank_message});
}

// The new number is keyed in the entry register; its sign comes from + or - alone.
void empty_new_number(Machine& m, Console& con) {
  empty_entry(m);
  show_empty_entry(m, con);
}

// Waits for any key, the clock running; the key is consumed. False when the program ends.
bool wait_for_any_key(Machine& m, Console& con) {
  return !wait_for_box_key(m, con, Clock::ticks).empty();
}

// A number or a change that does not fit: the message in the box until a key, then the new
// number is emptied.
void show_edit_error(Machine& m, Console& con) {
  error_beep(con);
  set_display_colours(m, con);
  if (m.overflow_total_flag == 1) {
    print_at(con, 17, 28, "          MAXIMUM TOTAL SIZE EXCEEDED           ");
    m.overflow_total_flag = 0;
  } else {
    print_at(con, 17, 28, "             ENTRY EXCEEDS MAXIMUM              ");
  }
  print_at(con, 18, 28, "      PRESS ANY KEY TO CLEAR AND TRY AGAIN      ");
  if (!wait_for_any_key(m, con)) return;

  set_box_colours(m, con);
  print_at(con, 17, 28, blank_message);
  print_at(con, 18, 28, blank_message);
  empty_new_number(m, con);
}

// Only a plain amount or a reference line of the group being edited can be changed: not a SUB,
// TOT, GT or NO. line, not an operation line, not a line of another group, not the empty place
// above the first line. Says so and returns false for any other; the number keyed so far stays.
bool check_bar_line(Machine& m, Console& con) {
  const int line = bar_line(m);
  if (line >= m.review_floor && line <= edit_ceiling(m) && editor_may_change(m.tape_code[line])) {
    return true;
  }

  set_display_colours(m, con);
  print_at(con, 18, 28, " UNCHANGEABLE ENTRY - PRESS ANY KEY TO CONTINUE ");
  error_beep(con);
  if (!wait_for_any_key(m, con)) return false;
  set_box_colours(m, con);
  print_at(con, 18, 28, blank_message);
  return false;
}

// The new number must fit the value fields at the decimals the group will have, beside the
// largest total the group has reached; in add mode a number keyed without a point counts as the
// amount in cents that it puts on the line.
bool new_number_fits(Machine& m) {
  const AmountSize amount = entry_amount_size(m);
  int d = m.total_taken == 1 ? m.group_decimals[m.review_floor] : m.running_decimals;
  d = std::max(d, amount.decimals);
  if (d == 0) return true;
  check_size(m, amount.int_digits, d);
  if (m.size_exceeded == 1) return false;
  const int reached = m.total_taken == 1 ? m.previous_running_digits : m.running_digits;
  check_size(m, std::max(reached, amount.int_digits), amount.decimals);
  return m.size_exceeded == 0;
}

// A digit (or, in hexadecimal mode, A-F) of the new number, keyed as in the entry register.
void take_digit(Machine& m, Console& con, char c) {
  if (entry_is_full(m)) return error_beep(con);
  count_figure(m);
  if (!new_number_fits(m)) return show_edit_error(m, con);
  shift_into_entry(m, con, c);
}

void take_point(Machine& m, Console& con) {
  if (!entry_takes_point(m)) return error_beep(con);
  // After digits in cents the point makes the number the one keyed, which must fit as well.
  const bool was_in_cents = entry_in_cents(m);
  m.entry_has_point = 1;
  if (was_in_cents && !new_number_fits(m)) return show_edit_error(m, con);
  shift_into_entry(m, con, '.');
}

// The amounts that a sub-total holds: from the line after the SUB line before it (or the first
// line of the tape) up to its own SUB line; for the running sub-total, after the last SUB line up
// to the newest line (`subtotal_line` 0). Every T line follows a SUB line, so a first sub-total
// of a group starts at its group.
struct SubtotalAmounts {
  int first;
  int last;
  int subtotal_line;
};

// The sub-total that holds a line of the group being edited: the first SUB line after it, or,
// after the last SUB line of an open group, the running sub-total. Right after a total the SUB
// line before the T line always follows.
SubtotalAmounts subtotal_holding(const Machine& m, int line) {
  const int* first = m.subtotal_lines.data() + 1;
  const int* last = first + m.subtotal_count;
  const int* after = std::upper_bound(first, last, line);  // the marks are increasing
  const int previous = after == first ? 0 : *(after - 1);
  if (after == last) return {previous + 1, m.tape_count, 0};
  return {previous + 1, *after - 1, *after};
}

// The sum of the amounts from line `first` to line `last`, with `line` taken at `value`: what a
// SUB or TOT line, or a register, will hold once that line is corrected. The amounts are summed
// in tape order, as they were added and as the tape's bookkeeping sums them again.
double sum_of_amounts(const Machine& m, int first, int last, int line, double value) {
  double sum = 0;
  for (int k = first; k <= last; ++k) {
    if (adds_into_totals(m.tape_code[k])) sum += k == line ? value : m.tape_value[k];
  }
  return sum;
}

// Corrects the line under the bar: in the journal first, while the line still holds its old
// value, then on the tape, where every SUB, TOT and GT line that holds it and the registers
// follow. `decimals` are those the line asks for from now on: for an amount, those of its group.
// Before a total the registers show what they hold; the running sub-total holds the line only
// after the last SUB line (before it, the SUB line that follows changes, and the register stays
// as it is shown). After a total they show zero.
void correct_bar_line(Machine& m, Console& con, int line, double new_value, int decimals) {
  journal_correction(m, con, line, edit_floor(m), new_value, decimals);
  const bool in_running_subtotal = subtotal_holding(m, line).subtotal_line == 0;
  correct_tape_line(m, line, new_value, decimals);
  if (m.total_taken == 1 || !adds_into_totals(m.tape_code[line])) return;
  show_total(m, con);
  if (in_running_subtotal) show_subtotal(m, con);
}

// Rows 2, 3 and 5 around the bar show the lines of the group being edited as the tape holds
// them, each with the decimals of its own group as they stand; rows with no line, or a line
// before the group, stay as they are.
void draw_lines_around_bar(Machine& m, Console& con) {
  for (const int row : {2, 3, 5}) {
    const int line = m.review_line - 5 + row;
    if (line >= edit_floor(m) && line <= m.tape_count) draw_tape_line(m, con, row, line);
  }
}

// After a change the window shows the group with its new decimals, the bar included.
void redraw_after_change(Machine& m, Console& con) {
  draw_lines_around_bar(m, con);
  set_display_colours(m, con);
  show_bar_line(m, con);
}

// The new number for a line, with the sign of the key. Nothing keyed is 0: that is how a line is
// deleted. An amount takes the number as "+" would have added it (in add mode, a number keyed
// without a point in cents); a line that keeps its own decimals takes it as keyed.
EntryAmount new_number_for(const Machine& m, int line, int sign) {
  EntryAmount keyed =
      lines_up_on_group_decimals(m.tape_code[line]) ? entry_amount(m) : entry_as_keyed(m);
  keyed.value = sign * std::fabs(keyed.value);
  if (keyed.value == 0) keyed.value = 0;  // a deleted line holds a plain zero
  return keyed;
}

// + or -: the new number replaces the bar line, unless the total (or the sub-total, or the grand
// total) that holds the line would no longer fit its field.
void apply_change(Machine& m, Console& con, int sign) {
  const int line = bar_line(m);
  const EntryAmount keyed = new_number_for(m, line, sign);
  const double v = keyed.value;

  // A reference takes the new number with the decimals it was keyed with; nothing holds it.
  if (!adds_into_totals(m.tape_code[line])) {
    correct_bar_line(m, con, line, v, keyed.decimals);
    redraw_after_change(m, con);
    return empty_new_number(m, con);  // the bar stays on the line
  }

  // The total that the change produces, and the decimals the group will have.
  const double total = sum_of_amounts(m, edit_floor(m), edit_ceiling(m), line, v);
  const int n = integer_digits_of_sum(total);
  int d = m.total_taken == 1 ? m.group_decimals[m.previous_group_start] : m.running_decimals;
  d = std::max(d, keyed.decimals);
  check_size(m, n, d);
  // The sub-total that holds the line changes too, and must fit as well: a sub-total may hold
  // more than the total when later amounts are negative.
  if (m.size_exceeded == 0) {
    const SubtotalAmounts sub = subtotal_holding(m, line);
    check_size(m, integer_digits_of_sum(sum_of_amounts(m, sub.first, sub.last, line, v)), d);
  }
  // So must the grand total that holds a closed group's total.
  if (m.size_exceeded == 0 && m.total_taken == 1) {
    const int total_line = m.group_start - 1;
    if (const int grand_line = grand_total_line_after(m, total_line); grand_line != 0) {
      const GrandTotal grand = grand_total_at(m, grand_line, {total_line, total, d});
      check_size(m, integer_digits_of_sum(grand.value), grand.decimals);
    }
  }
  if (m.size_exceeded == 1) {
    m.overflow_total_flag = 1;
    return show_edit_error(m, con);
  }

  correct_bar_line(m, con, line, v, d);
  redraw_after_change(m, con);
  empty_new_number(m, con);  // the bar stays on the line
}

void move_bar_up(Machine& m, Console& con) {
  const int floor = edit_floor(m);
  if (bar_line(m) <= floor) return error_beep(con);  // the first line of the group
  set_window_colours(m, con);
  show_bar_line(m, con);  // the line leaves the bar in the window's colours
  --m.review_line;
  scroll_tape_window(m, con, CellScreen::scroll_down);
  if (m.review_line - 3 >= floor) draw_tape_line(m, con, 2, m.review_line - 3);
  draw_bar(m, con);
  empty_new_number(m, con);
}

void move_bar_down(Machine& m, Console& con) {
  // The bar holds the last line of the group once review_line is one past it. Row 5 then shows
  // the line after the group: none after an open group; after a closed one, the lines made before
  // the key that blanked it (a GT line, amounts the memory keys added).
  const int limit = edit_ceiling(m) + 1;
  if (m.review_line >= limit) return error_beep(con);
  set_window_colours(m, con);
  show_bar_line(m, con);
  ++m.review_line;
  scroll_tape_window(m, con, CellScreen::scroll_up);
  if (m.review_line <= m.tape_count) draw_tape_line(m, con, 5, m.review_line);
  draw_bar(m, con);
  empty_new_number(m, con);
}

// Esc: the window is drawn again from the tape, with the newest lines of the group (rows for
// lines before the group stay blank); the view from before editing is not brought back.
void leave_editing(Machine& m, Console& con, const Box& edit_box) {
  const int floor = edit_floor(m);
  con.set_cursor_visible(false);
  // The frame's marks return to the frame's colour.
  con.set_colours(m.colours.outline_colour, 0);
  print_at(con, 4, 23,
           cp437::single_t_left + std::string(blank_window_row) + cp437::single_t_right);
  for (int row = 2; row <= 5; ++row) {
    const int line = m.tape_count - 5 + row;
    set_window_colours(m, con);
    print_at(con, row, 24, blank_window_row);
    if (line >= floor) draw_tape_line(m, con, row, line);
  }

  close_box(con, edit_box);
  m.review_line = 0;
  finish_operation(m, con);
}

// Takes the editor's keys until Esc (true) or the end of the program (false).
bool edit_until_esc(Machine& m, Console& con) {
  while (!m.program_ended) {
    set_display_colours(m, con);
    con.move_cursor(7, 42);
    con.set_cursor_visible(true);
    const std::string key = con.read_key();
    if (key.empty()) {
      refresh_clock(m, con);
      wait_a_moment(m, con);
      continue;
    }
    if (key == keys::esc) return true;
    if (key == keys::up) {
      move_bar_up(m, con);
    } else if (key == keys::down) {
      move_bar_down(m, con);
    } else if (is_letter(key, 'L')) {
      empty_new_number(m, con);
    } else if (is_char(key, '+') || is_char(key, '-')) {
      if (check_bar_line(m, con)) apply_change(m, con, key[0] == '-' ? -1 : 1);
    } else if (const char c = figure_of_key(m, key); c == '.') {
      if (check_bar_line(m, con)) take_point(m, con);
    } else if (c != 0) {
      if (check_bar_line(m, con)) take_digit(m, con, c);
    }
    // Any other key is ignored.
  }
  return false;
}

}  // namespace

void edit_tape(Machine& m, Console& con) {
  if (m.pending_op != Operation::none) return;  // an operation waits for its second operand
  // The group to be edited has no line.
  if (m.tape_count == 0 || edit_floor(m) > m.tape_count) return error_beep(con);

  // Editing starts from the view on the window, scrolled back or not.
  if (m.review_line == 0) start_review(m, con);
  // Lines made after a total, before the key that blanked its group (a GT line, amounts the
  // memory keys added), are in the group but were blanked with it: they come back into view.
  draw_lines_around_bar(m, con);
  const Box edit_box = open_edit_box(m, con);
  draw_bar(m, con);
  empty_new_number(m, con);
  if (edit_until_esc(m, con)) leave_editing(m, con, edit_box);
}

}  // namespace quelbex
