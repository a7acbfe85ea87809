#pragma once

#include <string>
#include <string_view>

namespace quelbex {

struct Machine;
class Console;

// Formats v under a number picture such as "#############,.##-".
std::string format_picture(double v, std::string_view picture);
// Prints v in the 18-character value field at the cursor, with d decimals (or as hexadecimal
// text in hexadecimal mode), in the current colours.
void show_value(Machine& m, Console& con, double v, int d);

}  // namespace quelbex
