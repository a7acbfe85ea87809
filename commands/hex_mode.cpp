#include "commands/hex_mode.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "console/console.h"
#include "engine/entry.h"
#include "engine/hex_text.h"
#include "engine/machine.h"
#include "engine/number_text.h"
#include "screen/entry_field.h"
#include "screen/tape_window.h"
#include "screen/value_field.h"

namespace quelbex {

void enter_hex_mode(Machine& m, Console& con) {
  if (m.hex_mode == 1) return;
  con.set_cursor_visible(false);

  // The number being keyed becomes hexadecimal; its fraction is dropped.
  if (!entry_is_empty(m)) {
    // Still in decimal mode here: the decimal value, without its sign and fraction.
    const double v = std::trunc(std::fabs(entry_value(m)));
    if (v == 0 && m.entry_finished) {
      clear_entry(m, con);  // a result below 1 is carried on as 0 is: no minus is left behind
    } else if (v == 0) {
      m.entry_text.assign(entry_length, ' ');
      show_entry_text(m, con, "            0");  // the sign position keeps what it shows
    } else {
      HexText hex;
      value_to_hex(v, hex);
      if (m.entry_sign == -1) hex.characters[17] = '-';
      show_entry_text(m, con, hex.view().substr(4, 14));
      m.entry_text.assign(hex.view().substr(4, entry_length));
    }
  }

  m.hex_mode = 1;
  show_mode_label(m, con);
  redraw_tape_window(m, con);
  show_registers(m, con);
  show_memory(m, con);

  const ConstantTexts& t = m.texts;
  const ColourScheme& c = m.colours;
  con.writescreenarea(21, 23, 1, 28, t.hex_cap_top, c.hex_frame_attrs);
  con.writescreenarea(22, 23, 1, 28, t.hex_cap_middle, c.hex_label_attrs);
  con.writescreenarea(23, 23, 1, 28, t.hex_cap_bottom, c.hex_frame_attrs);

  // The entry holds a whole hexadecimal number now, which M brings back as it is, never in cents.
  m.entry_decimals = 0;
  m.entry_has_point = 0;
  m.entry_keyed_digits = false;
}

void leave_hex_mode(Machine& m, Console& con) {
  if (m.hex_mode == 0) return;
  m.hex_mode = 0;
  con.set_cursor_visible(false);
  show_mode_label(m, con);  // " ADD" again when add mode is on

  // The hexadecimal entry becomes the same number in decimal, a blank in its sign place.
  if (!entry_is_empty(m)) {
    const double v = hex_to_value(m.entry_text);
    const NumberText decimal = plain_text(v);
    char digits[24];
    digits[0] = ' ';
    const std::size_t n = std::min(decimal.length, sizeof digits - 1);
    std::copy_n(decimal.characters, n, digits + 1);
    std::string_view s(digits, n + 1);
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
    show_entry_text(m, con, std::string_view(shown, length));
  }

  redraw_tape_window(m, con);
  show_registers(m, con);
  show_memory(m, con);

  const ConstantTexts& t = m.texts;
  const ColourScheme& c = m.colours;
  for (int row = 21; row <= 23; ++row) {
    con.writescreenarea(row, 23, 1, 28, t.hex_cap_blank, c.hex_frame_attrs);
  }
}

}  // namespace quelbex
