#pragma once

#include <string_view>

namespace quelbex {

struct Machine;
class Console;

void take_subtotal(Machine& m, Console& con);
void take_total(Machine& m, Console& con);
// The guards that keep room on the tape for the closing sub-total and total.
void nearly_full_handling(Machine& m, Console& con, std::string_view key);
void full_handling(Machine& m, Console& con, std::string_view key);

}  // namespace quelbex
