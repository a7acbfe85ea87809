/*
 * Declares the tape editing entry point, which takes the machine and console.
 */
#pragma once

namespace quelbex {

struct Machine;
class Console;

void edit_tape(Machine& m, Console& con);

}  // namespace quelbex
