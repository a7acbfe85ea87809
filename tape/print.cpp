#include "tape/print.h"

#include "console/console.h"
#include "engine/machine.h"

namespace quelbex {

// Not built yet: the key does nothing.
void print_tape(Machine&, Console&) {}

}  // namespace quelbex
