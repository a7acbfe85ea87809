#include "engine/limits.h"

#include "console/console.h"
#include "engine/machine.h"

namespace quelbex {

// Not built yet: the key does nothing.
void check_size(Machine&, int, int) {}
void error_beep(Console&) {}
void show_error_box(Machine&, Console&) {}

}  // namespace quelbex
