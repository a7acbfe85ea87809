#pragma once

#include <cstddef>
#include <string_view>

namespace quelbex {

struct Machine;
class Console;
class PrinterPort;

// One tape line as it is printed: the code text, two blanks, then the value field (19
// characters under the print picture of its decimals, or the 18-character hexadecimal text in
// hexadecimal mode). Held without allocating; no line end.
struct PrintedLine {
  static constexpr std::size_t code_length = 5;  // the code text and its two blanks
  static constexpr std::size_t capacity = 32;
  char characters[capacity];
  std::size_t length = 0;

  std::string_view view() const { return {characters, length}; }
  std::string_view code_step() const { return view().substr(0, code_length); }
  std::string_view value_field() const { return view().substr(code_length); }
};

// Line `line` in the print layout, its amounts, sub-totals and totals with the decimals of the
// total group that starts at `group`.
PrintedLine printed_line(const Machine& m, int line, int group);
// A line of the given code and value in the print layout, its value at `decimals`.
PrintedLine printed_line(const Machine& m, char code, double value, int decimals);

// P: prints the whole tape, with a form feed between pages and blank lines around sub-totals and
// after totals. When the printer stops, the printer box lets the user put it right and go on
// (nothing is printed twice or lost) or give the job up. The tape, the registers and the window
// stay as they are.
void print_tape(Machine& m, Console& con);

// Sends exactly what P would print through a port of its own, with no box and no retry: the
// copy of the tape kept when the terminal goes away. False when the port failed.
bool save_printout(const Machine& m, PrinterPort& port);

}  // namespace quelbex
