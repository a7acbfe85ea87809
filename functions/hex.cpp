#include "functions/hex.h"

#include <charconv>
#include <cmath>

#include "console/console.h"
#include "engine/entry.h"
#include "engine/machine.h"
#include "engine/pictures.h"
#include "tape/store.h"

namespace quelbex {

namespace {

// Sub-total, total and memory, in the mode now in force.
void show_registers(Machine& m, Console& con) {
  con.set_cursor_visible(false);
  con.set_colours(0, m.colours.display_colour);
  con.move_cursor(11, 3);
  show_value(m, con, m.subtotal, m.running_decimals);
  con.move_cursor(16, 3);
  show_value(m, con, m.total, m.running_decimals);
  con.move_cursor(21, 3);
  show_value(m, con, m.memory_value, m.memory_decimals);
}

}  // namespace

void enter_hex_mode(Machine& m, Console& con) {
  if (m.hex_mode == 1) return;
  con.set_cursor_visible(false);
  con.set_colours(0, m.colours.display_colour);
  con.move_cursor(7, 24);
  con.print_text(" HEX");

  // The number being keyed becomes hexadecimal; its fraction is dropped.
  if (!entry_is_empty(m)) {
    // Still in decimal mode here: the decimal value, without its sign and fraction.
    const double v = std::trunc(std::fabs(entry_value(m)));
    con.move_cursor(7, 30);
    if (v == 0 && m.entry_finished) {
      clear_entry(m, con);  // a result below 1 is carried on as 0 is: no minus is left behind
    } else if (v == 0) {
      m.entry_text.assign(entry_length, ' ');
      con.print_text("            0");  // the sign position keeps what it shows
    } else {
      HexText h;
      value_to_hex(v, h);
      if (m.entry_sign == -1) h.characters[17] = '-';
      con.print_text(h.view().substr(4, 14));
      m.entry_text.assign(h.view().substr(4, entry_length));
    }
  }

  m.hex_mode = 1;
  redraw_tape_window(m, con);
  show_registers(m, con);

  const ConstantTexts& t = m.texts;
  const ColourScheme& c = m.colours;
  con.writescreenarea(21, 23, 1, 28, t.hex_cap_top, c.hex_frame_attrs);
  con.writescreenarea(22, 23, 1, 28, t.hex_cap_middle, c.hex_label_attrs);
  con.writescreenarea(23, 23, 1, 28, t.hex_cap_bottom, c.hex_frame_attrs);

  m.entry_decimals = 0;
  m.entry_has_point = 0;
}

void leave_hex_mode(Machine& m, Console& con) {
  if (m.hex_mode == 0) return;
  m.hex_mode = 0;
  con.set_cursor_visible(false);
  con.set_colours(m.colours.display_colour, 0);
  con.move_cursor(7, 24);
  con.print_text("    ");

  // The hexadecimal entry becomes the same number in decimal, a blank in its sign place.
  if (!entry_is_empty(m)) {
    const double v = hex_to_value(m.entry_text);
    char digits[24];
    digits[0] = ' ';
    const auto end =
        std::to_chars(digits + 1, digits + sizeof digits, v, std::chars_format::fixed).ptr;
    std::string_view s(digits, static_cast<std::size_t>(end - digits));
    char shown[entry_length + 1];
    std::size_t length = entry_length + 1;
    if (s.size() > entry_length) {
      s = s.substr(s.size() - entry_length);
      s.copy(shown, entry_length);
      shown[entry_length] = ' ';
    } else if (s.size() < entry_length) {
      const std::size_t blanks = entry_length - s.size();
      for (std::size_t i = 0; i < blanks; ++i) shown[i] = ' ';
      s.copy(shown + blanks, s.size());
      shown[entry_length] = ' ';
    } else {
      s.copy(shown, entry_length);
      length = entry_length;  // the sign position keeps what it shows
    }
    if (m.entry_sign == -1 && length == entry_length + 1) shown[entry_length] = '-';
    m.entry_text.assign(shown, entry_length);
    con.set_colours(0, m.colours.display_colour);
    con.move_cursor(7, 30);
    con.print_text(std::string_view(shown, length));
  }

  redraw_tape_window(m, con);
  show_registers(m, con);

  const ConstantTexts& t = m.texts;
  const ColourScheme& c = m.colours;
  for (int row = 21; row <= 23; ++row) {
    con.writescreenarea(row, 23, 1, 28, t.hex_cap_blank, c.hex_frame_attrs);
  }
}

void redraw_tape_window(Machine& m, Console& con) {
  // Right after a total the window still shows the group that the total closed.
  const int f = m.total_taken == 1 ? m.previous_group_start : m.group_start;
  con.set_colours(m.colours.display_colour, 0);
  for (int row = 2; row <= 5; ++row) {
    const int n = m.tape_count - 5 + row;
    if (n < f || n < 1) continue;
    con.set_cursor_visible(false);
    con.move_cursor(row, 28);
    show_value(m, con, m.tape_value[n], line_decimals(m, n, f));
  }
}

void value_to_hex(double v, HexText& text) {
  for (char& c : text.characters) c = ' ';
  if (!std::isfinite(v)) return;
  if (v < 0) {
    text.characters[17] = '-';
    v = -v;
  }
  v = std::floor(v);
  // Dividing by 16 is exact in binary, so the digits come out exactly; 17 is all there is room for.
  for (std::size_t p = 17; p > 0; --p) {
    const double q = std::floor(v / 16);
    const int digit = static_cast<int>(v - 16 * q);
    text.characters[p - 1] = "0123456789ABCDEF"[digit & 15];
    if (q == 0) break;
    v = q;
  }
}

std::string value_to_hex(double v) {
  HexText text;
  value_to_hex(v, text);
  return std::string(text.view());
}

double hex_to_value(std::string_view text) {
  // All 13 characters count: a typed entry holds at most ten digits, but a result carried into
  // the entry may have eleven.
  double sum = 0;
  double place = 1;
  for (std::size_t i = text.size(); i > 0; --i) {
    const char c = text[i - 1];
    if (c >= '0' && c <= '9') sum += (c - '0') * place;
    if (c >= 'A' && c <= 'F') sum += (c - 'A' + 10) * place;
    place *= 16;
  }
  return sum;
}

}  // namespace quelbex
