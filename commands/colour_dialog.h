#pragma once

namespace quelbex {

struct Machine;
class Console;

void colour_dialog(Machine& m, Console& con);         // Alt-C
void switch_to_monochrome(Machine& m, Console& con);  // Alt-F10

}  // namespace quelbex
