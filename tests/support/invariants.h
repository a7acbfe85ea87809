#pragma once

#include <string>

#include "console/cell_screen.h"
#include "engine/machine.h"

namespace quelbex::testing {

// What must hold between any two keys, whatever was pressed before: the ranges of the counters,
// the entry register, and the tape's sums (each SUB line and each TOT line equal to the sum of
// its amounts, the registers equal to theirs). Returns the first broken rule, or an empty text.
std::string broken_invariant(const Machine& m, const CellScreen& screen);

}  // namespace quelbex::testing
