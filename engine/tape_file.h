#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tape.h"

namespace quelbex {

struct Machine;
class Console;

// The tape file: the tape kept from one run to the next as CSV that a spreadsheet opens as it
// is. UTF-8 (ASCII in practice), LF line ends, one row per tape line after the header:
//   line      1, 2, 3, ... as the editor and the journal number the lines
//   code      the line's code as printed, without blanks: empty for an amount, SUB, TOT, MU*...
//   amount    the value as the shortest plain decimal that reads back as the same number
//   decimals  the decimals the line is printed with
//   shown     the value as the printout shows it, for people; reading passes over it
inline constexpr std::string_view tape_file_header = "line,code,amount,decimals,shown";

// No tape of 1000 lines comes near this size; a file beyond it is no tape.
inline constexpr std::size_t most_tape_file_bytes = 4 << 20;

// The whole tape file of the tape as it stands.
std::string tape_file_text(const Machine& m);

// Writes the tape file when the tape changed since it was last written.
void save_tape_file(Machine& m, Console& con);

// What a tape file holds: its lines, or what makes it no tape.
struct TapeReading {
  std::vector<TapeLine> lines;
  // The first fault met, naming its row as a spreadsheet numbers it (the header is row 1):
  // `row 4 has the unknown code "XX"`. Empty for a tape.
  std::string fault;
  int row = 0;
  bool is_tape() const { return fault.empty(); }
};

// Reads a tape file. The rows must be those of a tape: the header exactly, five fields each,
// the lines numbered 1, 2, 3, ..., known codes, plain decimals of at most 13 integer digits,
// decimals 0 to 12, every TOT line after a SUB line and every GT line after a TOT line since the
// GT line before it, at most 1000 of them. The values of the SUB, TOT and GT lines are worked out
// again from the amounts, and must fit as well. A byte-order mark and CR LF line ends are taken;
// an empty file, or the header alone, is an empty tape.
TapeReading read_tape_file(std::string_view text);

}  // namespace quelbex
