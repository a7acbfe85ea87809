#pragma once

#include <string_view>

#include "engine/operations.h"

namespace quelbex {

struct Machine;
class Console;

// The four-row view of the tape: rows 2-5, columns 24-45, the newest line on row 5.

// A row of the window with no line on it: its 22 columns blank.
inline constexpr std::string_view blank_window_row = "                      ";

// Moves the window's contents one row up (CellScreen::scroll_up: row 5 becomes blank) or down
// (CellScreen::scroll_down: row 2 becomes blank).
void scroll_tape_window(Machine& m, Console& con, int direction);
// Writes a line across a row of the window in the colours set: its label, the gap, and its value
// with the decimals of its own group (wherever the view is), its digits grouped as its kind's.
void show_tape_line(Machine& m, Console& con, int row, int line);
// The same in the window's colours.
void draw_tape_line(Machine& m, Console& con, int row, int line);
// Shows the line just appended on the bottom row, the older ones moving up.
void show_new_tape_line(Machine& m, Console& con);
// Appends a line to the tape and shows it so.
void record_tape_line(Machine& m, Console& con, double value, TapeCode code, int decimals);
// Blanks the four rows of the tape window.
void clear_tape_window(Machine& m, Console& con);
// Shows the values of the window's lines again in the mode in force.
void redraw_tape_window(Machine& m, Console& con);

// Scrolling back over the current total group: Up and Down, and the return to the live view.
void start_review(Machine& m, Console& con);
void scroll_back(Machine& m, Console& con);
void scroll_forward(Machine& m, Console& con);
void end_review(Machine& m, Console& con);
// PgUp and PgDn: a window's height back or forward, as that many Up or Down presses would go,
// stopping with one beep where they would beep. Home: back as far as Up can go.
void page_back(Machine& m, Console& con);
void page_forward(Machine& m, Console& con);
void scroll_to_start(Machine& m, Console& con);

}  // namespace quelbex
