#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quelbex {

struct Machine;
class Console;

// The keys that add the numbers of a pasted text: each number as it is typed (its digits and
// point, without the thousands commas), then "+", or "-" for a negative one; "12.50\n-3" gives
// "12.50+3-". Nothing when any piece between the white space is not a number.
std::optional<std::string> keys_of_paste(std::string_view text);

// The paste the key loop has just read. Its numbers are added as if typed, so every limit, box
// and guard of the keyboard applies; keying stops at the first key that is refused or opens a
// box. A paste is refused whole, with the error beep, unless nothing is keyed in the entry (it is
// empty or holds a finished result), no operation waits and the machine is in decimal mode.
void add_pasted_numbers(Machine& m, Console& con);

}  // namespace quelbex
