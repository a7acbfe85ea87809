#include "screen/face.h"

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/cp437.h"
#include "engine/machine.h"
#include "screen/entry_field.h"

namespace quelbex {

namespace {

using namespace cp437;

struct Colours {
  int foreground;
  int background;
};

// Draws the face with cursor output: place, colour, print, end the line.
class FacePainter {
 public:
  FacePainter(Machine& m, Console& con)
      : con_(con),
        outline_{m.colours.outline_colour, 0},
        label_{m.colours.display_colour, 0},
        box_{m.colours.box_text_colour, m.colours.box_back_colour} {}

  void outline(int row, int column, std::string_view text) { put(outline_, row, column, text); }
  void label(int row, int column, std::string_view text) { put(label_, row, column, text); }
  void box(int row, int column, std::string_view text) { put(box_, row, column, text); }

  // A key cap w cells wide at (row, column): a single-line box around its label.
  void cap(int row, int column, int width, std::string_view text) {
    outline(row, column, single_top_left + repeat(single_horizontal, width - 2) + single_top_right);
    outline(row + 1, column, std::string(1, single_vertical));
    label(row + 1, column + 1, text);
    outline(row + 1, column + width - 1, std::string(1, single_vertical));
    outline(row + 2, column,
            single_bottom_left + repeat(single_horizontal, width - 2) + single_bottom_right);
  }

  // A register box: a label box of rows t and t + 1 standing on a value box of rows t + 2 to t + 4.
  void register_box(int t, int label_column, std::string_view text) {
    outline(t, 6, single_top_left + repeat(single_horizontal, 9) + single_top_right);
    outline(t + 1, 6, single_vertical + repeat(' ', 9) + single_vertical);
    label(t + 1, label_column, text);
    outline(t + 2, 2,
            single_top_left + repeat(single_horizontal, 3) + single_t_up +
                repeat(single_horizontal, 9) + single_t_up + repeat(single_horizontal, 4) +
                single_top_right);
    outline(t + 3, 2, single_vertical + repeat(' ', 18) + single_vertical);
    outline(t + 4, 2, single_bottom_left + repeat(single_horizontal, 18) + single_bottom_right);
  }

 private:
  void put(Colours colours, int row, int column, std::string_view text) {
    con_.set_colours(colours.foreground, colours.background);
    print_at(con_, row, column, text);
  }

  Console& con_;
  Colours outline_;
  Colours label_;
  Colours box_;
};

std::string glyph(char c) {
  return std::string(1, c);
}

void draw_top_rows(FacePainter& p) {
  // Row 1: the top edge of the display box stands above the outer frame.
  p.outline(1, 23, single_top_left + repeat(single_horizontal, 22) + single_top_right);

  // Row 2: the outer frame's top line, crossed by the display box.
  p.outline(2, 1, double_top_left + repeat(double_horizontal, 21) + single_to_double_left);
  p.outline(2, 46,
            single_to_double_right + repeat(double_horizontal, 11) + double_single_down +
                repeat(double_horizontal, 21) + double_top_right);

  // Rows 3-5: date panel, tape window, key help and title panel.
  p.outline(3, 1, glyph(double_vertical));
  p.box(3, 2, repeat(' ', 21));
  p.outline(3, 23, single_vertical + repeat(' ', 22) + single_vertical);
  p.label(3, 47, std::string{up_arrow, down_arrow} + " = SCROLL");
  p.outline(3, 58, glyph(single_vertical));
  p.box(3, 59, "    Q U E L B E X    ");
  p.outline(3, 80, glyph(double_vertical));

  p.outline(4, 1,
            double_to_single_right + repeat(single_horizontal, 21) + single_t_left +
                repeat(' ', 22) + single_t_right + repeat(single_horizontal, 11) + single_t_left);
  p.box(4, 59, " C A L C U L A T O R ");
  p.outline(4, 80, glyph(double_vertical));

  p.outline(5, 1, glyph(double_vertical));
  p.box(5, 2, repeat(' ', 21));
  p.outline(5, 23, single_vertical + repeat(' ', 22) + single_vertical);
  p.label(5, 47, "F9 = CHANGE");
  p.outline(5, 58, glyph(single_vertical));
  p.box(5, 59, repeat(' ', 21));
  p.outline(5, 80, glyph(double_vertical));

  // Row 6: the double line under the panels, crossed by the display box.
  p.outline(6, 1,
            double_t_right + repeat(double_horizontal, 21) + double_single_cross +
                repeat(double_horizontal, 22) + double_single_cross +
                repeat(double_horizontal, 11) + double_single_up + repeat(double_horizontal, 21) +
                double_t_left);

  // Row 7: the entry line inside the display box.
  p.outline(
      7, 1,
      double_vertical + repeat(' ', 21) + single_vertical + repeat(' ', 22) + single_vertical);
  p.outline(7, 80, glyph(double_vertical));

  // Row 8: the bottom of the display box.
  p.outline(8, 1, glyph(double_vertical));
  p.outline(8, 23, single_bottom_left + repeat(single_horizontal, 22) + single_bottom_right);
  p.outline(8, 80, glyph(double_vertical));

  // Rows 9-22: the sides of the outer frame. Row 23 ends with the cell write below.
  for (int row = 9; row <= 22; ++row) {
    p.outline(row, 1, glyph(double_vertical));
    p.outline(row, 80, glyph(double_vertical));
  }
  p.outline(23, 1, glyph(double_vertical));
}

void draw_keypad(FacePainter& p) {
  struct KeyRow {
    int top;
    const char* labels[7];
  };
  static constexpr KeyRow key_rows[] = {
      {9, {"1", "2", "3", "+", "cLe", "sQr", "cOs"}},
      {12, {"4", "5", "6", "-", "Sub", "eXp", "sIn"}},
      {15, {"7", "8", "9", "*", "Tot", "Hex", "taN"}},
      {18, {"%", "0", "=", "/", "Prt", "dcM", "aRt"}},
  };
  static constexpr int cap_columns[] = {23, 28, 33, 38, 43, 50, 57};
  for (const KeyRow& row : key_rows) {
    for (int k = 0; k < 7; ++k) {
      p.cap(row.top, cap_columns[k], k < 4 ? 3 : 5, row.labels[k]);
    }
  }
}

void draw_function_keys(FacePainter& p) {
  static constexpr const char* left[] = {"F1=ME", "F2=M+", "F3=M-", "F4=-M"};
  static constexpr const char* right[] = {"F5=M*", "F6=M/", "F7=/M", "F8=CM"};
  for (int k = 0; k < 4; ++k) {
    p.cap(8 + 3 * k, 64, 7, left[k]);
    p.cap(8 + 3 * k, 73, 7, right[k]);
  }
  p.cap(20, 64, 12, "F10=MaxDec");
}

}  // namespace

void draw_face(Machine& m, Console& con) {
  con.set_colours(m.colours.outline_colour, 0);
  con.clear_screen();
  // The date panel is empty now: the next refresh of the clock draws the date and time anew.
  m.shown_date = " ";
  m.shown_time = " ";

  FacePainter p(m, con);
  draw_top_rows(p);
  p.register_box(8, 7, "SUB-TOTAL");
  p.register_box(13, 9, "TOTAL");
  p.register_box(18, 8, "MEMORY");
  draw_keypad(p);
  draw_function_keys(p);

  p.box(23, 3, " Press Esc To Quit ");
  if (m.colours.colour_display == 'Y') p.box(23, 51, " Press Alt-C To Change Color ");

  // The last cell of row 23 and the whole of row 24 are written as cells: cursor output there
  // would wrap below the print area and scroll the screen.
  const AreaImage corner = con.save_area(23, 1, 1, 1);
  con.writescreenarea(23, 80, 1, 1, std::string(1, double_vertical), corner.attributes);
  con.writescreenarea(24, 1, 1, 80, m.texts.bottom_frame_line, m.colours.outline_row_attrs);

  // A new face is in decimal mode; add mode is a setting of the run and stays, and so does the
  // rounding.
  m.hex_mode = 0;
  if (m.add_mode) show_mode_label(m, con);
  if (m.settings.rounding != Rounding::five_four) show_rounding(m, con);
}

void show_rounding(const Machine& m, Console& con) {
  static constexpr std::string_view labels[] = {"  ", "UP", "DN"};
  con.set_cursor_visible(false);
  con.set_colours(m.colours.outline_colour, 0);
  con.move_cursor(7, 3);
  con.print_text(labels[static_cast<int>(m.settings.rounding)]);
}

}  // namespace quelbex
