#include "commands/max_decimals.h"

#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "engine/machine.h"
#include "screen/boxes.h"
#include "screen/clock.h"

namespace quelbex {

namespace {

// The field of two characters stands in columns 39 and 40 of row 16.
constexpr int field_row = 16;
constexpr int first_column = 39;
constexpr int last_column = 40;

Box open_dialog(Machine& m, Console& con) {
  const std::string press_enter =
      "   FOR MULTIPLY/DIVIDE FUNCTIONS AND PRESS " + std::string(cp437::enter_symbol) + "   ";
  return open_box(m, con, 12, 15,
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

// A value above 12: a second box over the dialog until any key. False when the program is
// ending: the box stays.
bool value_error_box(Machine& m, Console& con) {
  const Box box = open_box(
      m, con, 17, 20,
      {" VALUE ENTERED MUST BE BETWEEN 0 AND 12 ", "       PRESS ANY KEY TO TRY AGAIN       "});
  error_beep(con);
  if (wait_for_box_key(m, con, Clock::ticks).empty()) return false;
  close_box(con, box);
  return true;
}

}  // namespace

void max_decimals_dialog(Machine& m, Console& con) {
  if (m.hex_mode == 1) return;
  const ColourScheme& colours = m.colours;
  const Box dialog = open_dialog(m, con);

  std::string field = std::to_string(m.max_decimals);
  if (field.size() == 1) field += ' ';
  con.sound_tone(600, 0.2);

  int column = first_column;
  con.set_colours(colours.box_text_colour, colours.box_back_colour);
  con.move_cursor(field_row, first_column);
  con.print_text(field);

  const auto close = [&] {
    close_box(con, dialog);
    con.set_colours(colours.display_colour, 0);
  };
  for (;;) {
    con.set_colours(colours.box_text_colour, colours.box_back_colour);
    con.move_cursor(field_row, column);
    const std::string key = con.read_key();
    con.set_cursor_visible(true);

    if (key == keys::esc) return close();
    if (key == keys::backspace || key == keys::left) {
      if (column > first_column) --column;  // nothing is erased
      continue;
    }
    if (key == keys::right) {
      if (column < last_column) ++column;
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
      field[static_cast<std::size_t>(column - first_column)] = key[0];
      con.print_text(key);
      if (column < last_column) ++column;
      continue;
    }
    // No key, an extended key or any other character: the clock goes on.
    refresh_clock(m, con);
    if (key.empty() && !wait_a_moment(m, con)) return;  // the program is ending: the box stays
  }
}

}  // namespace quelbex
