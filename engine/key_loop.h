#pragma once

#include <string_view>

namespace quelbex {

struct Machine;
class Console;

// Runs the key loop until the program ends.
void key_loop(Machine& m, Console& con);
// What every key finds: black on the display colour (handlers that print without choosing
// colours print in these) and the cursor on the last digit of the entry.
void ready_for_key(const Machine& m, Console& con);
// Hands one key to the handler that owns it.
void dispatch_key(Machine& m, Console& con, std::string_view key);
// Waits until a key may have arrived or the next second begins. False, with the program marked
// as ended, when no more input will come; every waiting loop then leaves at once, as it stands
// (a scripted run ends there, and its test sees the screen as the user saw it).
bool wait_a_moment(Machine& m, Console& con);

}  // namespace quelbex
