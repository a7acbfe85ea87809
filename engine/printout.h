#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/fixed_text.h"
#include "engine/machine.h"
#include "engine/operations.h"

namespace quelbex {

class PrinterPort;

// One tape line as it is printed: the code text, two blanks, then the value field (19
// characters under the print picture of its decimals, or the 18-character hexadecimal text in
// hexadecimal mode). No line end.
struct PrintedLine : FixedText<32> {
  static constexpr std::size_t code_length = 5;  // the code text and its two blanks

  std::string_view code_step() const { return view().substr(0, code_length); }
  std::string_view value_field() const { return view().substr(code_length); }
  // The value field without the blanks that pad it, as a person would quote it: "20",
  // "1,234.50-".
  std::string_view shown() const {
    const std::string_view field = value_field();
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return field.substr(first, field.find_last_not_of(' ') - first + 1);
  }
};

// Line `line` in the print layout, its amounts, sub-totals and totals with the decimals of the
// total group that starts at `group`.
PrintedLine printed_line(const Machine& m, int line, int group);
// A line of the given code and value in the print layout, its value at `decimals`, its digits
// grouped as the code's are.
PrintedLine printed_line(const Machine& m, TapeCode code, double value, int decimals);

// The printout of the whole tape, as P prints it, goes out in steps: a text, and a line end
// after it when the step ends a printed line.
struct PrintStep {
  std::string_view text;
  bool line_end;
};

inline constexpr PrintStep form_feed_step{"\f", true};
inline constexpr PrintStep blank_line_step{" ", true};

// A page holds at least 60 counted lines: the form feed comes before the first tape line once
// more than this many have been counted.
inline constexpr int page_lines = 59;

// Walks the printout of the whole tape, handing its steps in order to `send`, and stops as soon
// as `send` gives up. A form feed comes between pages, blank lines around sub-totals and after
// totals. True when every step went out.
template <typename Send>
bool send_printout(const Machine& m, Send&& send) {
  int print_group_start = 1;
  int page_line_count = 0;
  for (int line = 1; line <= m.tape_count; ++line) {
    if (page_line_count > page_lines) {
      if (!send(form_feed_step)) return false;
      page_line_count = 0;
    }
    const TapeCode code = m.tape_code[line];
    if (code == TapeCode::subtotal && !send(blank_line_step)) return false;
    const PrintedLine printed = printed_line(m, line, print_group_start);
    if (!send(PrintStep{printed.code_step(), false})) return false;
    if (!send(PrintStep{printed.value_field(), true})) return false;

    // A sub-total takes three printed lines and counts 3, a total two more and counts 2. The
    // last line of a full tape ends the printout, without the blank line after it.
    if (line < tape_capacity) {
      if (code == TapeCode::total) print_group_start = line + 1;
      if (code == TapeCode::subtotal) {
        if (!send(blank_line_step)) return false;
        page_line_count += 2;
      }
      if (code == TapeCode::total) {
        if (!send(blank_line_step)) return false;
        page_line_count += 1;
      }
      page_line_count += 1;
    }
  }
  return true;
}

// The printout as a text: as P prints it, with plain line ends and without the form feeds
// between pages.
std::string printout_text(const Machine& m);

// Sends exactly what P would print through a port of its own, with no box and no retry: the
// copy of the tape kept when the terminal goes away. False when the port failed.
bool save_printout(const Machine& m, PrinterPort& port);

}  // namespace quelbex
