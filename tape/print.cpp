#include "tape/print.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "engine/key_loop.h"
#include "engine/limits.h"
#include "engine/machine.h"
#include "engine/pictures.h"
#include "functions/hex.h"
#include "screen/boxes.h"
#include "tape/store.h"

namespace quelbex {

namespace {

// One output step of the printout: a text, and a line end after it when the step ends a
// printed line.
struct PrintStep {
  std::string_view text;
  bool line_end;
};

constexpr PrintStep form_feed_step{"\f", true};
constexpr PrintStep blank_line_step{" ", true};

// A page holds at least 60 counted lines: the form feed comes before the first tape line once
// more than this many have been counted.
constexpr int page_lines = 59;

// Walks the printout of the whole tape, handing its output steps in order to `send`, and stops
// as soon as `send` gives up. True when every step went out.
template <typename Send>
bool send_printout(const Machine& m, Send&& send) {
  int print_group_start = 1;
  int page_line_count = 0;
  for (int line = 1; line <= m.tape_count; ++line) {
    if (page_line_count > page_lines) {
      if (!send(form_feed_step)) return false;
      page_line_count = 0;
    }
    const char code = m.tape_code[line];
    if (code == 'S' && !send(blank_line_step)) return false;
    const PrintedLine printed = printed_line(m, line, print_group_start);
    if (!send(PrintStep{printed.code_step(), false})) return false;
    if (!send(PrintStep{printed.value_field(), true})) return false;

    // A sub-total takes three printed lines and counts 3, a total two more and counts 2. The
    // last line of a full tape ends the printout, without the blank line after it.
    if (line < tape_capacity) {
      if (code == 'T') print_group_start = line + 1;
      if (code == 'S') {
        if (!send(blank_line_step)) return false;
        page_line_count += 2;
      }
      if (code == 'T') {
        if (!send(blank_line_step)) return false;
        page_line_count += 1;
      }
      page_line_count += 1;
    }
  }
  return true;
}

// The printer box: the user puts the printer right and presses Enter (true) or gives the job up
// with Esc (false). Every other key is dropped, and the clock stands still meanwhile.
bool printer_not_ready(Machine& m, Console& con) {
  m.popup_save = con.save_area(12, 9, 5, 32);
  con.set_colours(m.colours.box_text_colour, m.colours.box_back_colour);
  const std::string press_enter =
      " PLEASE CORRECT AND PRESS " + std::string(cp437::enter_symbol) + " ";
  draw_double_box(
      con, 12, 9,
      {"      PRINTER NOT READY       ", press_enter, "   OR PRESS 'Esc' TO CANCEL   "});
  error_beep(con);

  std::string key;
  for (;;) {
    con.set_cursor_visible(false);
    key = con.read_key();
    if (keys::is_char(key, '\r') || keys::is_char(key, 27)) break;
    // The program is ending: the job is given up and the box stays as it is.
    if (key.empty() && !wait_a_moment(m, con)) return false;
  }
  con.writescreenarea(12, 9, m.popup_save);
  return keys::is_char(key, '\r');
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

void append(PrintedLine& out, std::string_view text) {
  const std::size_t n = std::min(text.size(), PrintedLine::capacity - out.length);
  std::copy_n(text.data(), n, out.characters + out.length);
  out.length += n;
}

}  // namespace

PrintedLine printed_line(const Machine& m, int line, int group) {
  return printed_line(m, m.tape_code[line], m.tape_value[line], line_decimals(m, line, group));
}

PrintedLine printed_line(const Machine& m, char code, double value, int decimals) {
  PrintedLine out;
  append(out, tape_line_text(code));
  append(out, "  ");
  if (m.hex_mode == 1) {
    HexText hex;
    value_to_hex(value, hex);
    append(out, hex.view());
  } else {
    PictureText field;
    format_picture(value, print_picture(decimals), field);
    append(out, field.view());
  }
  return out;
}

void print_tape(Machine& m, Console& con) {
  // From here until the job ends, a printer that stops opens the printer box.
  const bool sent = send_printout(m, [&](PrintStep step) { return send_step(m, con, step); });
  if (!sent) return con.printer_cancel_job();

  // The job ends. A spooler takes it only now and may refuse it: the same box, and Enter hands
  // the whole job over again.
  while (con.printer_end_job() != PrinterOutcome::accepted) {
    if (!printer_not_ready(m, con)) return con.printer_cancel_job();
  }
}

bool save_printout(const Machine& m, PrinterPort& port) {
  Printer printer(port);
  const bool sent = send_printout(m, [&](PrintStep step) {
    return printer.printer_text(step.text).ok() &&
           (!step.line_end || printer.printer_new_line().ok());
  });
  if (!sent) {
    printer.cancel_job();
    return false;
  }
  return printer.end_job() == PrinterOutcome::accepted;
}

}  // namespace quelbex
