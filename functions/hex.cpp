#include "functions/hex.h"

#include "console/console.h"
#include "engine/machine.h"

namespace quelbex {

// Not built yet: the key does nothing.
void enter_hex_mode(Machine&, Console&) {}
void leave_hex_mode(Machine&, Console&) {}

}  // namespace quelbex
