/*
 * Paints the tape window blank and handles the review keys, where ending a review only sets
 * review_line back to 0.
 */
#include "tape/window.h"

#include "console/console.h"
#include "engine/machine.h"

namespace quelbex {

void clear_tape_window(Machine& m, Console& con) {
  con.set_colours(m.colours.display_colour, 0);
  // Rows 2 to 5, each 22 columns wide from column 24.
  for (int row = 2; row <= 5; ++row) {
    con.move_cursor(row, 24);
    con.print_text("                      ");
    con.new_line();
  }
}

// Not built yet: the keys do nothing.
void scroll_back(Machine&, Console&) {}
void scroll_forward(Machine&, Console&) {}
void end_review(Machine& m, Console&) {
  m.review_line = 0;
}

}  // namespace quelbex
