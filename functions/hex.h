#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quelbex {

struct Machine;
class Console;

// The H and M keys: hexadecimal keying and display, and back to decimal.
void enter_hex_mode(Machine& m, Console& con);
void leave_hex_mode(Machine& m, Console& con);
// Shows the values of the tape window's lines again in the current mode.
void redraw_tape_window(Machine& m, Console& con);

// The hexadecimal text of a value, kept on the stack so that the displays show it without
// allocating.
struct HexText {
  static constexpr std::size_t length = 18;
  char characters[length];
  std::string_view view() const { return {characters, length}; }
};

// The 18-character hexadecimal text of v: the digits of its whole part right-aligned up to
// character 17, the sign at character 18.
void value_to_hex(double v, HexText& text);
std::string value_to_hex(double v);
// The value of the hexadecimal digits of an entry text (never negative).
double hex_to_value(std::string_view text);

}  // namespace quelbex
