#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quelbex {

// One character cell: a code page 437 glyph byte and a PC attribute byte
// (foreground in bits 0-3, background in bits 4-6).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// A saved screen rectangle: characters and attributes, row after row.
struct AreaImage {
  int height = 0;
  int width = 0;
  std::string characters;
  std::string attributes;
};

// The attribute that a foreground and background colour number produce. A background of 8-15
// shows as the colour 8 lower.
constexpr std::uint8_t attribute_of(int foreground, int background) {
  return static_cast<std::uint8_t>((foreground & 0x0F) + 16 * (background % 8));
}

// The 25x80 grid of cells: the single truth of what is on the screen. Rows and columns count
// from 1. Cursor output prints into rows 1-24 and wraps after column 80; the cell operations move
// whole rectangles without touching the cursor.
class CellScreen {
 public:
  static constexpr int rows = 25;
  static constexpr int columns = 80;

  // Cursor output.
  void move_cursor(int row, int column);
  void set_cursor_visible(bool visible) { cursor_visible_ = visible; }
  void set_colours(int foreground, int background);
  void print_text(std::string_view text);
  void new_line();
  void clear_screen();

  // Cell operations.
  AreaImage save_area(int row, int column, int height, int width) const;
  void writescreenarea(int row, int column, int height, int width, std::string_view characters,
                       std::string_view attributes);
  void scroll_window(int direction, int top, int bottom, int left, int right,
                     std::uint8_t attribute);

  // What is shown.
  const Cell& cell(int row, int column) const { return cells_[index(row, column)]; }
  std::string text(int row, int column, int length) const;
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  bool cursor_visible() const { return cursor_visible_; }
  std::uint8_t current_attribute() const { return attribute_of(foreground_, background_); }

  static constexpr int scroll_up = 0;
  static constexpr int scroll_down = 1;

  // The columns of a row written since the terminal last showed the screen, first to last: only
  // these cells can differ from what it shows. A clock tick writes a few cells of one row, and
  // the terminal compares those alone.
  struct Span {
    int first = columns + 1;
    int last = 0;
    bool empty() const { return first > last; }
  };
  const Span& written(int row) const { return written_[static_cast<std::size_t>(row - 1)]; }
  // Everything written so far is on the terminal.
  void forget_writes() { written_.fill(Span{}); }

 private:
  static constexpr std::size_t index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * columns + (column - 1));
  }
  void advance_line();
  void note_written(int row, int first, int last);

  std::array<Cell, rows * columns> cells_{};
  std::array<Span, rows> written_{};
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  bool cursor_visible_ = true;
  int foreground_ = 7;
  int background_ = 0;
};

}  // namespace quelbex
