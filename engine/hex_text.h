#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quelbex {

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
