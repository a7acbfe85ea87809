/*
 * Declares three functions, each acting on a Machine through a Console.
 */
#pragma once

namespace quelbex {

struct Machine;
class Console;

void add_value(Machine& m, Console& con, double v, int d);
void add_entry(Machine& m, Console& con);
void minus_key(Machine& m, Console& con);

}  // namespace quelbex
