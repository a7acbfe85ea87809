#include "colours/dialog.h"

#include "console/console.h"
#include "engine/machine.h"

namespace quelbex {

// Not built yet: the key does nothing.
void colour_dialog(Machine&, Console&) {}
void switch_to_monochrome(Machine&, Console&) {}

}  // namespace quelbex
