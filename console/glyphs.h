#pragma once

#include <cstdint>
#include <string>

namespace quelbex {

// The Unicode character that shows a code page 437 glyph. Byte 0 shows as a blank.
char32_t cp437_to_unicode(std::uint8_t byte);
// Appends that character in UTF-8.
void append_glyph_utf8(std::string& out, std::uint8_t byte);

// How a glyph is drawn where the terminal cannot show Unicode.
enum class LineGlyph {
  none,  // not a line: use ascii_stand_in
  horizontal,
  vertical,
  top_left,
  top_right,
  bottom_left,
  bottom_right,
  tee_right,  // ├
  tee_left,   // ┤
  tee_up,     // ┴
  tee_down,   // ┬
  cross,
  block,
  shade,
};
LineGlyph line_glyph(std::uint8_t byte);
char ascii_stand_in(std::uint8_t byte);

}  // namespace quelbex
