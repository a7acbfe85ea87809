#include "functions/max_decimals.h"

#include <string>
#include <utility>

#include "console/console.h"
#include "console/cp437.h"
#include "engine/key_loop.h"
#include "engine/limits.h"
#include "engine/machine.h"
#include "screen/boxes.h"
#include "screen/clock.h"

namespace quelbex {

namespace {

// The field of two characters stands in columns 39 and 40 of row 16.
constexpr int field_row = 16;
constexpr int first_column = 39;
constexpr int last_column = 40;

void draw_dialog(Console& con) {
  const std::string press_enter =
      "   FOR MULTIPLY/DIVIDE FUNCTIONS AND PRESS " + std::string(cp437::enter_symbol) + "   ";
  draw_double_box(con, 12, 15,
                  {" ENTER NEW MAXIMUM DECIMAL POSITIONS (0 THRU 12) ", press_enter,
                   "                                                 ",
                   "                     [    ]                      ",
                   "                                                 ",
                   "             (PRESS 'ESC' TO CANCEL)             "});
}

// The value of the field; blanks do not count, so two blanks are 0.
int field_value(const std::string& field) {
  int n = 0;
  for (char c : field) {
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
  }
  return n;
}

// A value above 12: a second box over the dialog until any key. The dialog's saved image is
// kept aside meanwhile, since the second box needs the pop-up save. False when the program is
// ending.
bool value_error_box(Machine& m, Console& con) {
  AreaImage dialog_image = std::move(m.popup_save);
  m.popup_save = con.save_area(17, 20, 4, 42);
  con.set_colours(m.colours.box_text_colour, m.colours.box_back_colour);
  draw_double_box(
      con, 17, 20,
      {" VALUE ENTERED MUST BE BETWEEN 0 AND 12 ", "       PRESS ANY KEY TO TRY AGAIN       "});
  error_beep(con);

  con.set_cursor_visible(false);
  while (con.read_key().empty()) {
    refresh_clock(m, con);
    if (!wait_a_moment(m, con)) return false;  // the program is ending: the box stays
  }
  con.writescreenarea(17, 20, m.popup_save);
  m.popup_save = std::move(dialog_image);
  return true;
}

}  // namespace

void max_decimals_dialog(Machine& m, Console& con) {
  if (m.hex_mode == 1) return;
  const ColourScheme& colours = m.colours;
  m.popup_save = con.save_area(11, 15, 9, 51);
  con.set_colours(colours.box_text_colour, colours.box_back_colour);
  draw_dialog(con);

  std::string field = std::to_string(m.max_decimals);
  if (field.size() == 1) field += ' ';
  con.sound_tone(600, 0.2);

  int c = first_column;
  con.set_colours(colours.box_text_colour, colours.box_back_colour);
  con.move_cursor(field_row, first_column);
  con.print_text(field);

  const auto close = [&] {
    con.writescreenarea(11, 15, m.popup_save);
    con.set_colours(colours.display_colour, 0);
  };
  for (;;) {
    con.set_colours(colours.box_text_colour, colours.box_back_colour);
    con.move_cursor(field_row, c);
    const std::string key = con.read_key();
    con.set_cursor_visible(true);

    if (key == keys::esc) return close();
    if (key == keys::backspace || keys::is_scan(key, keys::scan_left)) {
      if (c > first_column) --c;  // nothing is erased
      continue;
    }
    if (keys::is_scan(key, keys::scan_right)) {
      if (c < last_column) ++c;
      continue;
    }
    if (key == keys::enter) {
      const int n = field_value(field);
      if (n <= 12) {
        m.max_decimals = n;
        return close();
      }
      if (!value_error_box(m, con)) return;
      continue;  // the refused text stays in the field to be corrected
    }
    if (key.size() == 1 && (key[0] == ' ' || (key[0] >= '0' && key[0] <= '9'))) {
      field[static_cast<std::size_t>(c - first_column)] = key[0];
      con.print_text(key);
      if (c < last_column) ++c;
      continue;
    }
    // No key, an extended key or any other character: the clock goes on.
    refresh_clock(m, con);
    if (key.empty() && !wait_a_moment(m, con)) return;  // the program is ending: the box stays
  }
}

}  // namespace quelbex
