#pragma once

#include <initializer_list>
#include <string_view>

namespace quelbex {

class Console;

// A message box of the pop-ups: a double frame around its lines, drawn with cursor output in
// the current colours from (top, left). The frame is two cells wider than the lines.
void draw_double_box(Console& con, int top, int left,
                     std::initializer_list<std::string_view> lines);

}  // namespace quelbex
