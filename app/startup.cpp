#include "app/startup.h"

#include "app/key_loop.h"
#include "commands/clear.h"
#include "console/console.h"
#include "engine/colour_file.h"
#include "engine/machine.h"
#include "engine/scheme.h"
#include "engine/settings.h"
#include "screen/face.h"

namespace quelbex {

void run_calculator(Machine& m, Console& con) {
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
  key_loop(m, con);
}

}  // namespace quelbex
