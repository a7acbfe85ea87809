#pragma once

#include <string_view>

#include "commands/figures.h"

namespace quelbex {

struct Machine;
class Console;

// Runs the key loop until the program ends: reads each key (or paste) and hands it to the
// command that owns it.
void key_loop(Machine& m, Console& con);
// Hands one key, typed or from a paste, to the command that owns it, then carries out what a
// tape guard handed on.
void dispatch_key(Machine& m, Console& con, std::string_view key, FigureSource source);

}  // namespace quelbex
