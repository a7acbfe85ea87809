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

}  // namespace quelbex::testing
