#include "functions/max_decimals.h"

#include "console/console.h"
#include "engine/machine.h"

namespace quelbex {

// Not built yet: the key does nothing.
void max_decimals_dialog(Machine&, Console&) {}

}  // namespace quelbex
