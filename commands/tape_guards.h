#pragma once

#include <string_view>

namespace quelbex {

struct Machine;
class Console;

// The guards that keep room on the tape for the lines that close a total: SUB and TOT, and NO.
// while the item count is on. Once the tape has no more room than those need, every key that
// needs room comes to the nearly-full guard; with none left, to the full guard. A guard shows its
// box and hands the key that answers it (or the key it was given, when that key needs no box: T
// while there is room for a total, End) on to the key loop in m.tape_guard_answer; its caller
// returns at once.
void tape_nearly_full_guard(Machine& m, Console& con, std::string_view key);
void tape_full_guard(Machine& m, Console& con, std::string_view key);

}  // namespace quelbex
