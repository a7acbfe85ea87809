#pragma once

namespace quelbex {

struct Machine;
class Console;

// Copying out to the clipboard. Neither changes the machine or the screen, so a scrolled-back
// tape window and a total just taken stay as they are.

// Y: the figure in the entry, as the entry shows it. With no figure, the bell.
void copy_entry(const Machine& m, Console& con);
// W: the whole tape, as P prints it, with plain line ends and no form feeds. With an empty tape,
// the bell.
void copy_tape(const Machine& m, Console& con);

}  // namespace quelbex
