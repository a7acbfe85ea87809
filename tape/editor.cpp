#include "tape/editor.h"

#include "console/console.h"
#include "engine/machine.h"

namespace quelbex {

// Not built yet: the key does nothing.
void edit_tape(Machine&, Console&) {}

}  // namespace quelbex
