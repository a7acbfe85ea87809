#include "app/startup.h"

#include "colours/colour_file.h"
#include "colours/scheme.h"
#include "console/console.h"
#include "engine/key_loop.h"
#include "engine/machine.h"
#include "screen/face.h"

namespace quelbex {

void run_calculator(Machine& m, Console& con) {
  // Defaults: maximum decimals, colour numbers, the constant texts, an empty tape code.
  set_default_colours(m);
  m.tape_code.assign(tape_capacity + 1, ' ');

  // A monochrome display never reads the colour file.
  if (con.display_is_monochrome()) {
    set_mono_scheme(m);
  } else {
    load_colour_file(m);
  }
  if (m.colours.colour_display == 'Y') {
    reset_swatches(m);
    set_colour_scheme(m);
  }

  draw_face(m, con);
  clear_machine(m, con);
  key_loop(m, con);
}

}  // namespace quelbex
