#pragma once

#include <string>

#include "console/cell_screen.h"
#include "console/glyphs.h"

namespace quelbex::testing {

// A row of the screen as the UTF-8 text a user reads.
inline std::string row_as_utf8(const CellScreen& screen, int row) {
  std::string out;
  for (int column = 1; column <= CellScreen::columns; ++column) {
    const char32_t c = cp437_to_unicode(screen.cell(row, column).ch);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace quelbex::testing
