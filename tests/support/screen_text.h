#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "console/cell_screen.h"
#include "console/glyphs.h"

// The screen read as text, the way a user reads it, and the texts to compare it with.
namespace quelbex::testing {

// A row of the screen as the UTF-8 text a user reads.
inline std::string row_as_utf8(const CellScreen& screen, int row) {
  std::string out;
  for (int column = 1; column <= CellScreen::columns; ++column) {
    append_glyph_utf8(out, screen.cell(row, column).ch);
  }
  return out;
}

// A run of n blank cells.
inline std::string blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

// A row of the tape window, columns 24 to 45, with no line on it.
inline const std::string blank_row = blanks(22);

// The entry display: row 7, columns 30 to 43, the place of the sign last.
inline std::string entry_display(const CellScreen& s) {
  return s.text(7, 30, 14);
}

// The entry display with nothing keyed.
inline const std::string empty_entry = "            0 ";

// A box as drawn: its lines in a double frame, as wide as the first line and a side each.
inline std::vector<std::string> double_box(std::initializer_list<std::string> lines) {
  const std::size_t width = lines.size() > 0 ? lines.begin()->size() : 0;
  const std::string edge(width, '\xCD');
  std::vector<std::string> rows{"\xC9" + edge + "\xBB"};
  for (const std::string& line : lines) rows.push_back("\xBA" + line + "\xBA");
  rows.push_back("\xC8" + edge + "\xBC");
  return rows;
}

// The screen's rows where a box like `picture` stands with its top left corner at (top, left),
// the place where most boxes open: as many rows as the picture has, each as wide as its first.
inline std::vector<std::string> box_at(const CellScreen& s, const std::vector<std::string>& picture,
                                       int top = 12, int left = 9) {
  std::vector<std::string> rows;
  for (std::size_t k = 0; k < picture.size(); ++k) {
    rows.push_back(s.text(top + static_cast<int>(k), left, static_cast<int>(picture[0].size())));
  }
  return rows;
}

// A row of the error box inside its frame, which opens at row 12, column 9: the message stands
// on row 13 and what to do on row 14.
inline std::string error_box_row(const CellScreen& s, int row) {
  return s.text(row, 10, 46);
}

}  // namespace quelbex::testing
