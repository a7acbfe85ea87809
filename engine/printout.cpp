/*
 * Formats tape lines for print and turns the stepped printout into either one string or a printer
 * job. printed_line builds each line from its code text, two blanks and a value field: hexadecimal
 * text when hex_mode is 1, the print picture otherwise. Both printout functions hand send_printout
 * a callback that receives every step in order.
 */
#include "engine/printout.h"

#include "console/printer.h"
#include "engine/hex_text.h"
#include "engine/machine.h"
#include "engine/operations.h"
#include "engine/pictures.h"
#include "engine/tape.h"

namespace quelbex {

PrintedLine printed_line(const Machine& m, int line, int group) {
  // The caller must pass the start of the total group that holds the line, because line_decimals
  // takes its decimals from that group.
  return printed_line(m, m.tape_code[line], m.tape_value[line], line_decimals(m, line, group));
}

PrintedLine printed_line(const Machine& m, TapeCode code, double value, int decimals) {
  PrintedLine out;
  out.add(tape_line_text(code)).add("  ");
  if (m.hex_mode == 1) {
    HexText hex;
    value_to_hex(value, hex);
    out.add(hex.view());
  } else {
    PictureText field;
    format_picture(value, print_picture(decimals, value_grouping(code)), field);
    out.add(field.view());
  }
  return out;
}

std::string printout_text(const Machine& m) {
  std::string text;
  text.reserve(static_cast<std::size_t>(m.tape_count) * (PrintedLine::capacity + 4));
  send_printout(m, [&text](PrintStep step) {
    // Form feeds are recognised by their text and dropped, so page breaks leave no trace in the
    // string.
    if (step.text == form_feed_step.text) return true;
    text += step.text;
    if (step.line_end) text += '\n';
    return true;
  });
  return text;
}

bool save_printout(const Machine& m, PrinterPort& port) {
  Printer printer(port);
  const bool sent = send_printout(m, [&](PrintStep step) {
    // A step counts as sent only when its text, and its line end if it has one, are both accepted;
    // false stops send_printout at once.
    return printer.printer_text(step.text) == PrinterOutcome::accepted &&
           (!step.line_end || printer.printer_new_line() == PrinterOutcome::accepted);
  });
  if (!sent) {
    // A printout that stopped part way is cancelled rather than ended as a job.
    printer.cancel_job();
    return false;
  }
  return printer.end_job() == PrinterOutcome::accepted;
}

}  // namespace quelbex
