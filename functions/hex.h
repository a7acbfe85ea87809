#pragma once

#include <string>
#include <string_view>

namespace quelbex {

struct Machine;
class Console;

void enter_hex_mode(Machine& m, Console& con);
void leave_hex_mode(Machine& m, Console& con);

// The 18-character hexadecimal text of v: the digits of its whole part right-aligned up to
// character 17, the sign at character 18.
std::string value_to_hex(double v);
// The value of the hexadecimal digits of an entry text (never negative).
double hex_to_value(std::string_view text);

}  // namespace quelbex
