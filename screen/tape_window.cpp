/*
 * Draws tape lines into the four-row window and scrolls it, both when new lines are appended and
 * when the user reviews older lines of the current total group. The review state lives in the
 * machine: review_line is the line on row 5, zero meaning the live view, and review_floor is the
 * first line of the group in view. start_review saves the window so that end_review can put it
 * back.
 */
#include "screen/tape_window.h"

#include <algorithm>

#include "console/console.h"
#include "engine/machine.h"
#include "engine/operations.h"
#include "engine/tape.h"
#include "screen/boxes.h"
#include "screen/value_field.h"

namespace quelbex {

void scroll_tape_window(Machine& m, Console& con, int direction) {
  con.scroll_window(direction, 2, 5, 24, 45, attribute_of(m.colours.display_colour, 0));
}

void show_tape_line(Machine& m, Console& con, int row, int line) {
  const TapeCode code = m.tape_code[line];
  con.set_cursor_visible(false);
  con.move_cursor(row, 24);
  con.print_text(tape_line_text(code));
  con.print_text(" ");
  show_value(m, con, m.tape_value[line], line_decimals(m, line), value_grouping(code));
}

void draw_tape_line(Machine& m, Console& con, int row, int line) {
  con.set_colours(m.colours.display_colour, 0);
  show_tape_line(m, con, row, line);
}

void show_new_tape_line(Machine& m, Console& con) {
  scroll_tape_window(m, con, CellScreen::scroll_up);
  draw_tape_line(m, con, 5, m.tape_count);
}

void record_tape_line(Machine& m, Console& con, double value, TapeCode code, int decimals) {
  append_tape_line(m, value, code, decimals);
  show_new_tape_line(m, con);
}

void clear_tape_window(Machine& m, Console& con) {
  con.set_colours(m.colours.display_colour, 0);
  for (int row = 2; row <= 5; ++row) print_at(con, row, 24, blank_window_row);
}

void redraw_tape_window(Machine& m, Console& con) {
  const int group = group_in_view(m);
  for (int row = 2; row <= 5; ++row) {
    const int line = m.tape_count - 5 + row;
    if (line >= group && line >= 1) draw_tape_line(m, con, row, line);
  }
}

void start_review(Machine& m, Console& con) {
  m.saved_tape_window = con.save_area(2, 23, 4, 24);
  m.review_line = m.tape_count;
  m.review_floor = group_in_view(m);
}

namespace {

constexpr int window_lines = 4;

// How many lines Up can still go back: row 2 may show no line before the group.
int lines_before_view(const Machine& m) {
  return m.review_line - (window_lines - 1) - m.review_floor;
}

void scroll_back_by(Machine& m, Console& con, int lines) {
  if (m.review_line == 0) start_review(m, con);
  for (int i = 0; i < lines; ++i) {
    // The limit is checked again at each step, so a page stops at the first step that would pass
    // the group and beeps once.
    if (lines_before_view(m) <= 0) return error_beep(con);
    --m.review_line;
    scroll_tape_window(m, con, CellScreen::scroll_down);
    draw_tape_line(m, con, 2, m.review_line - (window_lines - 1));
  }
}

void scroll_forward_by(Machine& m, Console& con, int lines) {
  for (int i = 0; i < lines; ++i) {
    if (m.review_line == 0 || m.review_line >= m.tape_count) return error_beep(con);
    ++m.review_line;
    scroll_tape_window(m, con, CellScreen::scroll_up);
    draw_tape_line(m, con, 5, m.review_line);
  }
}

}  // namespace

void scroll_back(Machine& m, Console& con) {
  scroll_back_by(m, con, 1);
}

void scroll_forward(Machine& m, Console& con) {
  scroll_forward_by(m, con, 1);
}

void page_back(Machine& m, Console& con) {
  scroll_back_by(m, con, window_lines);
}

void page_forward(Machine& m, Console& con) {
  scroll_forward_by(m, con, window_lines);
}

void scroll_to_start(Machine& m, Console& con) {
  if (m.review_line == 0) start_review(m, con);
  // Where Up could not move at all, Home beeps as Up would.
  scroll_back_by(m, con, std::max(lines_before_view(m), 1));
}

void end_review(Machine& m, Console& con) {
  if (m.saved_tape_window.height > 0) con.writescreenarea(2, 23, m.saved_tape_window);
  m.review_line = 0;
}

}  // namespace quelbex
