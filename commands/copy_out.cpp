/*
 * Copies the entry's figure or the whole tape's printout text to the clipboard, ringing the bell
 * instead when the entry has no figure or the tape is empty.
 */
#include "commands/copy_out.h"

#include <string>

#include "console/console.h"
#include "engine/entry.h"
#include "engine/machine.h"
#include "engine/printout.h"
#include "screen/boxes.h"

namespace quelbex {

void copy_entry(const Machine& m, Console& con) {
  const std::string figure = entry_figure(m);
  if (figure.empty()) return error_beep(con);
  con.copy_to_clipboard(figure);
}

void copy_tape(const Machine& m, Console& con) {
  if (m.tape_count == 0) return error_beep(con);
  con.copy_to_clipboard(printout_text(m));
}

}  // namespace quelbex
