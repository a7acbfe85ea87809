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

// Sends one printer operation. When the printer stops, the printer box; after Enter the
// operation goes on from the first byte the printer did not take, so that nothing is printed
// twice. False when the user gives the job up.
template <typename Operation>
bool send_until_taken(Machine& m, Console& con, Operation operation) {
  std::size_t from = 0;
  for (;;) {
    const PrinterReport report = operation(from);
    if (report.ok()) return true;
    if (!printer_not_ready(m, con)) return false;
    from = report.accepted;
  }
}

bool send_step(Machine& m, Console& con, PrintStep step) {
  const auto text = [&](std::size_t from) { return con.printer_text(step.text, from); };
  const auto line_end = [&](std::size_t from) { return con.printer_new_line(from); };
  return send_until_taken(m, con, text) && (!step.line_end || send_until_taken(m, con, line_end));
}

// Ends the job and waits for a spooler to take it, reading the keyboard meanwhile: Esc gives the
// wait up at once, as the spooler's time limit would; every other key is refused with the error
// tone, since nothing can act on it until the job is handed over; the clock goes on.
PrinterOutcome end_job(Machine& m, Console& con) {
  PrinterOutcome outcome = con.printer_end_job();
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
    outcome = con.printer_job_answer();
  }
  return outcome;
}

}  // namespace

void print_tape(Machine& m, Console& con) {
  // From here until the job ends, a printer that stops opens the printer box.
  const bool sent = send_printout(m, [&](PrintStep step) { return send_step(m, con, step); });
  if (!sent) return con.printer_cancel_job();

  // The job ends. A spooler takes it only now and may refuse it, or not answer in time: the same
  // box, and Enter hands the whole job over again.
  while (end_job(m, con) != PrinterOutcome::accepted) {
    if (m.program_ended || !printer_not_ready(m, con)) return con.printer_cancel_job();
  }
}

}  // namespace quelbex
