#pragma once

#include <span>

#include "engine/tape.h"

namespace quelbex {

struct Machine;
class Console;

// Prepares the machine and the screen, with the tape that the tape file brought back, then runs
// the key loop until the program ends; the tape file is then brought up to date.
void run_calculator(Machine& m, Console& con, std::span<const TapeLine> tape = {});

}  // namespace quelbex
