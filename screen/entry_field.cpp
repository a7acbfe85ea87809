/*
 * Draws the row-7 entry field, its mode label and its sign, and keeps the entry register and the
 * field in step as characters are shifted in or the register is emptied. Each function that prints
 * sets its own colours first, so the colours left by earlier drawing never carry over.
 */
#include "screen/entry_field.h"

#include "console/console.h"
#include "engine/machine.h"

namespace quelbex {

void show_entry_text(const Machine& m, Console& con, std::string_view text) {
  con.set_colours(0, m.colours.display_colour);
  con.move_cursor(7, 30);
  con.print_text(text);
}

void show_empty_entry(const Machine& m, Console& con) {
  // The blank after the zero also clears the sign position.
  show_entry_text(m, con, "            0 ");
  con.new_line();
}

void show_mode_label(const Machine& m, Console& con) {
  con.move_cursor(7, 24);
  if (m.hex_mode == 1 || m.add_mode) {
    con.set_colours(0, m.colours.display_colour);
    con.print_text(m.hex_mode == 1 ? " HEX" : " ADD");
  } else {
    con.set_colours(m.colours.display_colour, 0);
    con.print_text("    ");
  }
}

void show_entry_minus(const Machine& m, Console& con) {
  con.set_colours(0, m.colours.display_colour);
  con.move_cursor(7, 43);
  con.print_text("-");
}

void shift_into_entry(Machine& m, Console& con, char c) {
  // Dropping the leftmost character before appending keeps the register's length unchanged, so the
  // field's columns never move.
  m.entry_text.erase(0, 1);
  m.entry_text.push_back(c);
  show_entry_text(m, con, m.entry_text);
  con.new_line();
}

void clear_entry(Machine& m, Console& con) {
  // The register is emptied first; the redraw prints a fixed zero text and does not read the
  // register.
  empty_entry(m);
  show_empty_entry(m, con);
}

void finish_operation(Machine& m, Console& con) {
  m.pending_op = Operation::none;
  clear_entry(m, con);
}

}  // namespace quelbex
