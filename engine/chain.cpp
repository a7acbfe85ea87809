#include "engine/chain.h"

#include "console/console.h"
#include "engine/machine.h"

namespace quelbex {

// Not built yet: the key does nothing.
void start_operation(Machine&, Console&, int) {}
void equals_key(Machine&, Console&) {}

}  // namespace quelbex
