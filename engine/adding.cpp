#include "engine/adding.h"

#include "console/console.h"
#include "engine/machine.h"

namespace quelbex {

// Not built yet: the key does nothing.
void add_value(Machine&, Console&, double, int) {}
void add_entry(Machine&, Console&) {}
void minus_key(Machine&, Console&) {}

}  // namespace quelbex
