/*
 * Prints register values into their fixed fields in the field colours: as hexadecimal text when
 * hex_mode is 1, otherwise through the display picture for the given decimals and grouping. The
 * sub-total and total use the running decimals, and the memory uses its own.
 */
#include "screen/value_field.h"

#include "console/console.h"
#include "engine/hex_text.h"
#include "engine/machine.h"
#include "engine/pictures.h"

namespace quelbex {

namespace {

constexpr int subtotal_row = 11;
constexpr int total_row = 16;
constexpr int memory_row = 21;
constexpr int field_column = 3;

void set_field_colours(const Machine& m, Console& con) {
  con.set_cursor_visible(false);
  con.set_colours(0, m.colours.display_colour);
}

}  // namespace

void show_value(const Machine& m, Console& con, double v, int d, Grouping grouping) {
  // The hexadecimal text ignores d and grouping.
  if (m.hex_mode == 1) {
    HexText hex;
    value_to_hex(v, hex);
    con.print_text(hex.view());
    return;
  }
  PictureText text;
  format_picture(v, display_picture(d, grouping), text);
  con.print_text(text.view());
}

void show_subtotal(const Machine& m, Console& con) {
  set_field_colours(m, con);
  con.move_cursor(subtotal_row, field_column);
  show_value(m, con, m.subtotal, m.running_decimals);
}

void show_total(const Machine& m, Console& con) {
  set_field_colours(m, con);
  con.move_cursor(total_row, field_column);
  show_value(m, con, m.total, m.running_decimals);
}

void show_registers(const Machine& m, Console& con) {
  show_subtotal(m, con);
  show_total(m, con);
}

void show_memory(const Machine& m, Console& con) {
  set_field_colours(m, con);
  con.move_cursor(memory_row, field_column);
  show_value(m, con, m.memory_value, m.memory_decimals);
}

void show_zero_field(const Machine& m, Console& con, int row) {
  // Unlike the other field writers, this one leaves the cursor's visibility as it is.
  con.set_colours(0, m.colours.display_colour);
  print_at(con, row, field_column, "                0 ");
}

}  // namespace quelbex
