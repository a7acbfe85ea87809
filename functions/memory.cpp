#include "functions/memory.h"

#include "console/console.h"
#include "engine/machine.h"

namespace quelbex {

// Not built yet: the key does nothing.
void memory_enter(Machine&, Console&) {}
void memory_plus(Machine&, Console&) {}
void memory_minus(Machine&, Console&) {}
void minus_memory(Machine&, Console&) {}
void memory_times(Machine&, Console&) {}
void memory_over_entry(Machine&, Console&) {}
void entry_over_memory(Machine&, Console&) {}

}  // namespace quelbex
