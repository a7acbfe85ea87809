#include "commands/print.h"

#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "engine/machine.h"
#include "engine/printout.h"
#include "screen/boxes.h"
#include "screen/clock.h"

namespace quelbex {

namespace {

// The printer box: the user puts the printer right and presses Enter (true) or gives the job up
// with Esc (false). Every other key is dropped, and the clock stands still meanwhile.
bool printer_not_ready(Machine& m, Console& con) {
  const std::string press_enter =
      " PLEASE CORRECT AND PRESS " + std::string(cp437::enter_symbol) + " ";
  const Box box =
      open_box(m, con, 12, 9,
               {"      PRINTER NOT READY       ", press_enter, "   OR PRESS 'Esc' TO CANCEL   "});
  error_beep(con);

  const std::string key = wait_for_box_key(m, con, Clock::stands_still, [](std::string_view k) {
    return k == keys::enter || k == keys::esc;
  });
  // The program is ending: the job is given up and the box stays as it is.
  if (key.empty()) return false;
  close_box(con, box);
  return key == keys::enter;
}

// Waits while the printer is at work (a device that takes no byte now, a spooler that has not
// answered for the job), reading the keyboard meanwhile: Esc gives the wait up at once, as the
// printer's time limit would; every other key is refused with the error tone, since nothing can
// act on it until the printer is done; the clock goes on.
PrinterOutcome wait_while_at_work(Machine& m, Console& con, PrinterOutcome outcome) {
  while (outcome == PrinterOutcome::handing_over) {
    con.set_cursor_visible(false);
    const std::string key = con.read_key();
    if (key == keys::esc) return con.printer_stop_handover();
    if (!key.empty()) {
      error_beep(con);
    } else {
      refresh_clock(m, con);
      if (!wait_a_moment(m, con)) return con.printer_stop_handover();
    }
    outcome = con.printer_go_on();
  }
  return outcome;
}

// Sees a printer operation through. When the printer stops, the printer box; after Enter it goes
// on from the first byte it did not take, so that nothing is printed twice (a spooler is handed
// the whole job again). False when the user gives the job up.
bool see_through(Machine& m, Console& con, PrinterOutcome outcome) {
  for (;;) {
    outcome = wait_while_at_work(m, con, outcome);
    if (outcome == PrinterOutcome::accepted) return true;
    if (m.program_ended || !printer_not_ready(m, con)) return false;
    outcome = con.printer_go_on();
  }
}

}  // namespace

void print_tape(Machine& m, Console& con) {
  // From here until the job ends, a printer that stops opens the printer box.
  const bool sent = send_printout(m, [&](PrintStep step) {
    return see_through(m, con, con.printer_text(step.text)) &&
           (!step.line_end || see_through(m, con, con.printer_new_line()));
  });
  // The job ends: the rest goes out, and a spooler takes the job only now.
  if (!sent || !see_through(m, con, con.printer_end_job())) con.printer_cancel_job();
}

}  // namespace quelbex
