#pragma once

#include <string>

namespace quelbex {

struct Machine;
class Console;

// The paste the key loop has just read: the keys that add its numbers as if typed, so that
// every limit, box and guard of the keyboard applies. A paste is refused whole, with the error
// beep and no keys, unless nothing is keyed in the entry (it is empty or holds a finished
// result), no operation waits and the machine is in decimal mode.
std::string take_pasted_keys(Machine& m, Console& con);

}  // namespace quelbex
