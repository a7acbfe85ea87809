#include "engine/entry.h"

#include <algorithm>
#include <charconv>

#include "console/console.h"
#include "engine/limits.h"
#include "engine/machine.h"
#include "functions/hex.h"

namespace quelbex {

void shift_into_entry(Machine& m, Console& con, char c) {
  m.entry_text.erase(0, 1);
  m.entry_text.push_back(c);
  con.set_colours(0, m.colours.display_colour);
  con.move_cursor(7, 30);
  con.print_text(m.entry_text);
  con.new_line();
}

void enter_character(Machine& m, Console& con, char c) {
  // The key loop refuses an eleventh hexadecimal character; kept here so no caller can pass it.
  if (m.hex_mode == 1 && m.entry_text[3] != ' ') return error_beep(con);
  // The field is full: 13 characters, or 12 while no point leaves room for one.
  if (m.entry_text[0] != ' ') return error_beep(con);
  if (m.entry_has_point == 0 && m.entry_text[1] != ' ') return error_beep(con);

  if (m.hex_mode == 0) {
    if (m.entry_has_point == 1) {
      ++m.entry_decimals;
    } else {
      ++m.entry_int_digits;
    }
    // A number keyed for the totals must fit them at the group's decimals; a second operand of a
    // chain operation is checked only by the field length.
    if (m.pending_op == op_none) {
      const int d = std::max(m.running_decimals, m.entry_decimals);
      if (d != 0) {
        check_size(m, m.entry_int_digits, d);
        if (m.size_exceeded == 1) return show_error_box(m, con);
      }
      const int n = std::max(m.running_digits, m.entry_int_digits);
      check_size(m, n, m.entry_decimals);
      if (m.size_exceeded == 1) return show_error_box(m, con);
    }
  }
  shift_into_entry(m, con, c);
}

void enter_point(Machine& m, Console& con) {
  if (m.hex_mode == 1) return;
  if (m.entry_has_point == 1) return error_beep(con);
  if (m.entry_text[0] != ' ') return error_beep(con);
  m.entry_has_point = 1;
  shift_into_entry(m, con, '.');
}

void clear_entry(Machine& m, Console& con) {
  m.entry_text.assign(entry_length, ' ');
  // The blank after the zero also clears the sign position.
  con.set_colours(0, m.colours.display_colour);
  con.move_cursor(7, 30);
  con.print_text("            0 ");
  con.new_line();
  m.entry_has_point = 0;
  m.entry_decimals = 0;
  m.entry_int_digits = 0;
  m.entry_sign = 1;
  m.entry_finished = false;
}

char figure_of_key(const Machine& m, std::string_view key) {
  if (key.size() != 1) return 0;
  if (key[0] >= '0' && key[0] <= '9') return key[0];
  if (m.hex_mode == 0) return key[0] == '.' ? '.' : 0;
  const char upper = static_cast<char>(key[0] & ~0x20);
  return upper >= 'A' && upper <= 'F' ? upper : 0;
}

void finish_operation(Machine& m, Console& con) {
  m.pending_op = op_none;
  clear_entry(m, con);
}

bool entry_is_empty(const Machine& m) {
  return m.entry_text.find_first_not_of(' ') == std::string::npos;
}

double entry_value(const Machine& m) {
  if (m.hex_mode == 1) return hex_to_value(m.entry_text) * m.entry_sign;

  // The keyed digits and point without the blanks; "5." is 5, ".5" is 0.5, "." and "" are 0.
  char digits[entry_length + 1];
  std::size_t length = 0;
  for (char c : m.entry_text) {
    if (((c >= '0' && c <= '9') || c == '.') && length < sizeof digits) digits[length++] = c;
  }
  double value = 0;
  if (std::from_chars(digits, digits + length, value).ec != std::errc{}) value = 0;
  return value * m.entry_sign;
}

}  // namespace quelbex
