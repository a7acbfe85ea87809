/*
 * Moves the rounding one step round its cycle of three, saves the whole settings to settings_file
 * at once and then redraws the rounding shown on the face.
 */
#include "commands/rounding.h"

#include "console/console.h"
#include "engine/machine.h"
#include "engine/settings.h"
#include "screen/face.h"

namespace quelbex {

void step_rounding(Machine& m, Console& con) {
  Rounding& rounding = m.settings.rounding;
  switch (rounding) {
    case Rounding::five_four:
      rounding = Rounding::up;
      break;
    case Rounding::up:
      rounding = Rounding::down;
      break;
    case Rounding::down:
      rounding = Rounding::five_four;
      break;
  }
  save_settings(m.settings, m.settings_file);
  show_rounding(m, con);
}

}  // namespace quelbex
