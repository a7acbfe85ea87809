#include "tape/totals.h"

#include "console/console.h"
#include "engine/machine.h"

namespace quelbex {

// Not built yet: the key does nothing.
void take_subtotal(Machine&, Console&) {}
void take_total(Machine&, Console&) {}
void nearly_full_handling(Machine&, Console&, std::string_view) {}
void full_handling(Machine&, Console&, std::string_view) {}

}  // namespace quelbex
