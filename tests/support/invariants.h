#pragma once

#include <string>

#include "console/cell_screen.h"
#include "engine/machine.h"

namespace quelbex::testing {

// What must hold between any two keys, whatever was pressed before: the ranges of the counters,
// the entry register, and the tape's sums (each SUB line and each TOT line equal to the sum of
// its amounts, each GT line to the sum of the TOT lines since the GT line before it, each NO. line
// to the number of amounts since the last TOT line and followed by its SUB line, the registers
// equal to theirs, each tax's lines adding up as shown). Returns the first broken rule, or an
// empty text.
std::string broken_invariant(const Machine& m, const CellScreen& screen);

// The registers as a key found them, and how many lines the tape had.
struct Registers {
  int tape_count = 0;
  double subtotal = 0;
  double total = 0;
  double memory_value = 0;
  int memory_decimals = 0;
};
Registers registers_of(const Machine& m);

// What must hold of every key: one that wrote a reference line, a grand total or a rate line and
// nothing else left the registers as they were, and one that wrote a count line with its SUB (and
// TOT) recorded the registers as they were. Returns the broken rule, or an empty text.
std::string broken_by_key(const Registers& before, const Machine& m);

// The first difference between two machines' tapes and the bookkeeping that goes with them: the
// lines (code, value to the last bit, the decimals each shows), each group's start and decimals,
// the most integer digits each group's total reached, the SUB marks and the registers of the
// open group. The group that the last total closed counts only where a total is on the tape.
// Empty when they agree.
std::string tape_difference(const Machine& a, const Machine& b);

// The tape window as start-up draws it from the tape, the newest lines of the open group, in the
// mode and colours of the machine: rows 2-5, columns 24-45.
AreaImage window_drawn_from_tape(const Machine& m);

// What must hold of the tape file at any moment: the tape written and read back into a fresh
// machine is the same tape, with the same bookkeeping and registers, and draws the same window.
// Returns the first difference, or an empty text.
std::string broken_round_trip(const Machine& m);

}  // namespace quelbex::testing
