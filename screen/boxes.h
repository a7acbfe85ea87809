#pragma once

#include <initializer_list>
#include <string_view>

namespace quelbex {

class Console;

// Prints a text at (row, column) with cursor output in the current colours, and ends the line.
void print_at(Console& con, int row, int column, std::string_view text);

// A message box of the pop-ups: a double frame around its lines, drawn with cursor output in
// the current colours from (top, left). The frame is two cells wider than the lines.
void draw_double_box(Console& con, int top, int left,
                     std::initializer_list<std::string_view> lines);

}  // namespace quelbex
