#pragma once

namespace quelbex {

struct Machine;
class Console;

// Blanks the four rows of the tape window.
void clear_tape_window(Machine& m, Console& con);
void scroll_back(Machine& m, Console& con);
void scroll_forward(Machine& m, Console& con);
void end_review(Machine& m, Console& con);

}  // namespace quelbex
