#include "app/startup.h"

#include "app/key_loop.h"
#include "commands/clear.h"
#include "console/console.h"
#include "engine/colour_file.h"
#include "engine/machine.h"
#include "engine/scheme.h"
#include "engine/settings.h"
#include "engine/tape_file.h"
#include "screen/face.h"
#include "screen/tape_window.h"
#include "screen/value_field.h"

namespace quelbex {

namespace {

// The tape brought back from its file, as keying it would have left the machine, but for its
// last total: the registers hold what the open group gives, and the window shows the newest lines
// of that group, so that the first key clears nothing. Its lines are in the journal already.
void take_up_tape(Machine& m, Console& con, std::span<const TapeLine> tape) {
  if (tape.empty()) return;
  load_tape(m, tape);
  show_registers(m, con);
  redraw_tape_window(m, con);
}

}  // namespace

void run_calculator(Machine& m, Console& con, std::span<const TapeLine> tape) {
  // Defaults: colour numbers, maximum decimals, the constant texts, an empty tape.
  set_default_colours(m.colours);
  m.max_decimals = 6;
  m.texts = build_constant_texts();
  m.tape_code = empty_tape_codes();

  // The tax rate and the rounding, before the face shows the rounding.
  load_settings(m.settings, m.settings_file);

  // A monochrome display never reads the colour file.
  if (con.display_is_monochrome()) {
    set_mono_scheme(m.colours);
  } else {
    load_colour_file(m.colours);
  }
  if (m.colours.colour_display == 'Y') {
    reset_swatches(m.colours);
    set_colour_scheme(m.colours);
  }

  draw_face(m, con);
  clear_machine(m, con);
  take_up_tape(m, con, tape);
  key_loop(m, con);
  save_tape_file(m, con);
}

}  // namespace quelbex
