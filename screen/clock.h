#pragma once

#include <string>
#include <string_view>

namespace quelbex {

struct Machine;
class Console;

// The 12-hour form of a "HH:MM:SS" clock text: "hh:mm:ss am", the hour blank-padded.
std::string twelve_hour_time(std::string_view clock_text);

// Draws the date and time in the date panel when the time text has changed since the last
// drawing; otherwise touches nothing.
void refresh_clock(Machine& m, Console& con);

}  // namespace quelbex
