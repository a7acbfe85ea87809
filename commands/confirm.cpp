/*
 * Shows the yes/no box for clearing, totalling or exiting and acts on the answer: F8 clears the
 * machine on Y, and exit blanks the screen and marks the program ended.
 */
#include "commands/confirm.h"

#include <string>

#include "commands/clear.h"
#include "console/console.h"
#include "engine/machine.h"
#include "screen/boxes.h"
#include "screen/clock.h"

namespace quelbex {

namespace {

// Any kind other than clear or total gets the exit question.
const char* message_of(ConfirmKind kind) {
  switch (kind) {
    case ConfirmKind::clear:
      return " SURE YOU WISH TO CLEAR (Y/N)?  N ";
    case ConfirmKind::total:
      return " SURE YOU WISH TO TOTAL (Y/N)?  N ";
    case ConfirmKind::exit:
      break;
  }
  return "  SURE YOU WISH TO EXIT (Y/N)?  N ";
}

}  // namespace

char confirm_prompt(Machine& m, Console& con, ConfirmKind kind) {
  const ColourScheme& c = m.colours;
  const Box box = open_box(m, con, 12, 9, {message_of(kind)});

  char answer = 'N';
  for (;;) {
    con.set_colours(c.box_text_colour, c.box_back_colour);
    con.move_cursor(13, 42);
    const std::string key = con.read_key();
    con.set_cursor_visible(true);
    // Enter keeps the answer the box already shows, N.
    if (key == keys::enter) break;
    if (key == "n" || key == "N") {
      answer = 'N';
      con.print_text("N");
      break;
    }
    if (key == "y" || key == "Y") {
      answer = 'Y';
      con.print_text("Y");
      break;
    }
    refresh_clock(m, con);
    // No key came: if the program is ending, returns N with the box left open.
    if (key.empty() && !wait_a_moment(m, con)) return 'N';
  }

  // Only a decided answer reaches here; the box is closed and the display colours restored.
  close_box(con, box);
  con.set_colours(c.display_colour, 0);
  return answer;
}

void confirm_clear(Machine& m, Console& con) {
  if (confirm_prompt(m, con, ConfirmKind::clear) == 'Y') clear_machine(m, con);
}

void confirm_exit(Machine& m, Console& con) {
  if (confirm_prompt(m, con, ConfirmKind::exit) != 'Y') return;
  con.set_colours(7, 0);
  con.clear_screen();
  m.program_ended = true;
}

}  // namespace quelbex
