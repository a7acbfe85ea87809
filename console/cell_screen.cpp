/*
 * Keeps the 25x80 grid of cells with a cursor for text output. Cursor output writes glyphs in the
 * current colours, wraps after column 80 and scrolls rows 1-24 past the bottom. Cell operations
 * read, write and scroll rectangles without moving the cursor. Every write widens its row's
 * written span, so the terminal redraws only those columns until forget_writes clears them.
 */
#include "console/cell_screen.h"

#include <algorithm>

namespace quelbex {

namespace {
constexpr int print_area_bottom = 24;  // cursor output never reaches row 25
}

void CellScreen::move_cursor(int row, int column) {
  // Clamping keeps the cursor in the grid: move_cursor(30, 0) lands on (25, 1).
  cursor_row_ = std::clamp(row, 1, rows);
  cursor_column_ = std::clamp(column, 1, columns);
}

void CellScreen::set_colours(int foreground, int background) {
  foreground_ = foreground;
  background_ = background;
}

void CellScreen::print_text(std::string_view text) {
  const std::uint8_t attr = current_attribute();
  for (char c : text) {
    cells_[index(cursor_row_, cursor_column_)] = Cell{static_cast<std::uint8_t>(c), attr};
    note_written(cursor_row_, cursor_column_, cursor_column_);
    // After column 80 the next character goes to column 1 of the next row, scrolling if that row
    // is past 24.
    if (++cursor_column_ > columns) {
      cursor_column_ = 1;
      advance_line();
    }
  }
}

void CellScreen::new_line() {
  cursor_column_ = 1;
  advance_line();
}

// A line advance below the print area scrolls rows 1-24 up, as the PC text screen does. The
// calculator never causes one; it is defined so that no call can write outside the grid.
void CellScreen::advance_line() {
  if (cursor_row_ < print_area_bottom) {
    ++cursor_row_;
    return;
  }
  // The row that comes in at 24 is blank, in the current colours.
  scroll_window(scroll_up, 1, print_area_bottom, 1, columns, current_attribute());
  cursor_row_ = print_area_bottom;
}

void CellScreen::clear_screen() {
  cells_.fill(Cell{' ', current_attribute()});
  // Every row is marked written in full, so the terminal redraws the whole screen.
  written_.fill(Span{1, columns});
  cursor_row_ = 1;
  cursor_column_ = 1;
}

AreaImage CellScreen::save_area(int row, int column, int height, int width) const {
  AreaImage image{height, width, std::string(static_cast<std::size_t>(height * width), '\0'),
                  std::string(static_cast<std::size_t>(height * width), '\0')};
  // One index runs through both strings, row after row: cell (k, c) is at k * width + c.
  std::size_t i = 0;
  for (int k = 0; k < height; ++k) {
    for (int c = 0; c < width; ++c, ++i) {
      const Cell& cell = cells_[index(row + k, column + c)];
      image.characters[i] = static_cast<char>(cell.ch);
      image.attributes[i] = static_cast<char>(cell.attr);
    }
  }
  return image;
}

void CellScreen::writescreenarea(int row, int column, int height, int width,
                                 std::string_view characters, std::string_view attributes) {
  std::size_t i = 0;
  for (int k = 0; k < height; ++k) {
    note_written(row + k, column, column + width - 1);
    for (int c = 0; c < width; ++c, ++i) {
      cells_[index(row + k, column + c)] =
          Cell{static_cast<std::uint8_t>(characters[i]), static_cast<std::uint8_t>(attributes[i])};
    }
  }
}

void CellScreen::scroll_window(int direction, int top, int bottom, int left, int right,
                               std::uint8_t attribute) {
  const int width = right - left + 1;
  for (int r = top; r <= bottom; ++r) note_written(r, left, right);
  auto copy_row = [&](int from, int to) {
    std::copy_n(&cells_[index(from, left)], width, &cells_[index(to, left)]);
  };
  if (direction == scroll_up) {
    // Up copies from the top down and down from the bottom up, so each row is read before it is
    // overwritten.
    for (int r = top; r < bottom; ++r) copy_row(r + 1, r);
    std::fill_n(&cells_[index(bottom, left)], width, Cell{' ', attribute});
  } else {
    for (int r = bottom; r > top; --r) copy_row(r - 1, r);
    std::fill_n(&cells_[index(top, left)], width, Cell{' ', attribute});
  }
}

void CellScreen::note_written(int row, int first, int last) {
  Span& span = written_[static_cast<std::size_t>(row - 1)];
  // A fresh span is {81, 0}, so the first note sets it exactly: (5, 10, 12) gives 10 to 12.
  span.first = std::min(span.first, first);
  span.last = std::max(span.last, last);
}

std::string CellScreen::text(int row, int column, int length) const {
  std::string out;
  out.reserve(static_cast<std::size_t>(length));
  for (int c = 0; c < length; ++c) out += static_cast<char>(cells_[index(row, column + c)].ch);
  return out;
}

}  // namespace quelbex
