#include "screen/boxes.h"

#include <string>

#include "console/console.h"
#include "console/cp437.h"

namespace quelbex {

void print_at(Console& con, int row, int column, std::string_view text) {
  con.move_cursor(row, column);
  con.print_text(text);
  con.new_line();
}

void draw_double_box(Console& con, int top, int left,
                     std::initializer_list<std::string_view> lines) {
  const std::size_t width = lines.size() > 0 ? lines.begin()->size() : 0;
  const std::string edge(width, cp437::double_horizontal);
  auto row = [&, r = top](std::string_view text, char first, char last) mutable {
    print_at(con, r++, left, first + std::string(text) + last);
  };
  row(edge, cp437::double_top_left, cp437::double_top_right);
  for (std::string_view line : lines) row(line, cp437::double_vertical, cp437::double_vertical);
  row(edge, cp437::double_bottom_left, cp437::double_bottom_right);
}

}  // namespace quelbex
