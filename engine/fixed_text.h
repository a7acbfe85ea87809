#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace quelbex {

// A short text kept on the stack, so that the displays, the printout and the journal are
// written without allocating. What goes beyond its capacity is left off.
template <std::size_t Capacity>
struct FixedText {
  static constexpr std::size_t capacity = Capacity;
  char characters[capacity];
  std::size_t length = 0;

  std::string_view view() const { return {characters, length}; }

  FixedText& add(char c) {
    if (length < capacity) characters[length++] = c;
    return *this;
  }
  FixedText& add(std::string_view text) {
    const std::size_t n = std::min(text.size(), capacity - length);
    std::copy_n(text.data(), n, characters + length);
    length += n;
    return *this;
  }
};

}  // namespace quelbex
