#include "functions/scientific.h"

#include "console/console.h"
#include "engine/machine.h"

namespace quelbex {

// Not built yet: the key does nothing.
void square_root(Machine&, Console&) {}
void trig_function(Machine&, Console&, int) {}

}  // namespace quelbex
