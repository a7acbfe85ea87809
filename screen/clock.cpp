#include "screen/clock.h"

#include "console/console.h"
#include "engine/machine.h"

namespace quelbex {

std::string twelve_hour_time(std::string_view t) {
  int clock_hour = (t[0] - '0') * 10 + (t[1] - '0');
  const char* suffix = "am";
  if (clock_hour > 12) {
    clock_hour -= 12;
    suffix = "pm";
  }
  if (clock_hour == 12) suffix = "pm";
  // The hour after midnight reads 12 am, as on any 12-hour clock.
  if (clock_hour == 0) clock_hour = 12;

  std::string text;
  text += clock_hour < 10 ? ' ' : static_cast<char>('0' + clock_hour / 10);
  text += static_cast<char>('0' + clock_hour % 10);
  text += t.substr(2, 6);
  text += ' ';
  text += suffix;
  return text;
}

void refresh_clock(Machine& m, Console& con) {
  const std::string t = con.clock_text();
  if (t == m.shown_time) return;

  // The clock is drawn while a loop waits for a key: the cursor goes back to where that loop
  // shows it, so the user never sees it wander or vanish.
  const int cursor_row = con.screen.cursor_row();
  const int cursor_column = con.screen.cursor_column();
  const bool cursor_visible = con.screen.cursor_visible();

  const auto& c = m.colours;
  con.set_colours(c.box_text_colour, c.box_back_colour);

  const std::string d = con.today_text();
  if (d != m.shown_date) {
    m.shown_date = d;
    con.set_cursor_visible(false);
    print_at(con, 3, 8, d.substr(0, 6) + d.substr(d.size() - 2));
  }

  con.set_cursor_visible(false);
  print_at(con, 5, 8, twelve_hour_time(t));
  m.shown_time = t;

  con.set_colours(c.display_colour, 0);
  con.move_cursor(cursor_row, cursor_column);
  con.set_cursor_visible(cursor_visible);
}

}  // namespace quelbex
