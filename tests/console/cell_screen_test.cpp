/*
 * These tests cover CellScreen, a grid of character and attribute cells with rows and columns
 * counted from 1. It has a cursor that print_text advances and wraps past column 80. They check
 * how colours pack into an attribute, how printing wraps, how an area is saved and written back,
 * and how a window scrolls. They also check the per-row written spans that forget_writes empties,
 * which must cover every cell an operation changes.
 */
#include "console/cell_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace quelbex {
namespace {

void print_at_cursor(CellScreen& screen, int row, int column, std::string_view text) {
  screen.move_cursor(row, column);
  screen.print_text(text);
}

TEST(CellScreen, ColoursMakeTheAttribute) {
  CellScreen screen;
  screen.set_colours(14, 9);  // a background of 8-15 shows as the colour 8 lower
  // The first call gives 14 + 16 × (9 − 8) = 30; the next gives 0 + 16 × (14 − 8) = 96.
  EXPECT_EQ(screen.current_attribute(), 30);
  screen.set_colours(0, 14);
  EXPECT_EQ(screen.current_attribute(), 96);
}

TEST(CellScreen, PrintWrapsAfterColumn80) {
  CellScreen screen;
  screen.set_colours(2, 1);
  // From column 79, a and b fill columns 79 and 80. The c wraps to row 4, column 1, with the
  // attribute 2 + 16 × 1, and leaves the cursor at column 2.
  screen.move_cursor(3, 79);
  screen.print_text("abc");
  EXPECT_EQ(screen.text(3, 79, 2), "ab");
  EXPECT_EQ(screen.cell(4, 1), (Cell{'c', 2 + 16}));
  EXPECT_EQ(screen.cursor_row(), 4);
  EXPECT_EQ(screen.cursor_column(), 2);
  screen.new_line();
  EXPECT_EQ(screen.cursor_row(), 5);
  EXPECT_EQ(screen.cursor_column(), 1);
}

TEST(CellScreen, SaveAndWriteBackRestoreEveryCell) {
  CellScreen screen;
  for (int row = 10; row <= 14; ++row) {
    screen.set_colours(row % 16, row % 8);
    screen.move_cursor(row, 5);
    screen.print_text("0123456789");
  }
  // This saves three rows by four columns from row 11, column 6. Each row was printed 0123456789
  // from column 5, so columns 6 to 9 hold 1234, and the three rows join in row order.
  const AreaImage saved = screen.save_area(11, 6, 3, 4);
  EXPECT_EQ(saved.characters, "123412341234");
  // The copy keeps every cell as it was before the clear, for comparison once the area is written
  // back.
  const CellScreen before = screen;
  screen.set_colours(7, 0);
  screen.clear_screen();
  screen.move_cursor(2, 2);
  screen.writescreenarea(11, 6, 3, 4, saved.characters, saved.attributes);
  for (int row = 11; row <= 13; ++row) {
    for (int column = 6; column <= 9; ++column) {
      EXPECT_EQ(screen.cell(row, column), before.cell(row, column));
    }
  }
  // Column 5 lies outside the written area, so it keeps the space the clear left.
  EXPECT_EQ(screen.cell(11, 5).ch, ' ');
  EXPECT_EQ(screen.cursor_row(), 2);  // the cell operations leave the cursor alone
  EXPECT_EQ(screen.cursor_column(), 2);
}

TEST(CellScreen, TheLastCellOfRow23IsWrittenWithoutScrolling) {
  CellScreen screen;
  screen.move_cursor(1, 1);
  screen.print_text("top");
  // Writing the bottom-right cell of row 23 as an area moves nothing: row 24 stays blank and row 1
  // keeps its text.
  screen.writescreenarea(23, 80, 1, 1, "\xba", "\x09");
  EXPECT_EQ(screen.cell(23, 80), (Cell{0xBA, 9}));
  EXPECT_EQ(screen.cell(24, 1).ch, ' ');
  EXPECT_EQ(screen.text(1, 1, 3), "top");
}

TEST(CellScreen, ScrollWindowMovesOnlyTheWindow) {
  CellScreen screen;
  for (int row = 1; row <= 6; ++row) {
    screen.move_cursor(row, 20);
    // Each row gets 30 copies of one letter from column 20 to 49: B on row 1, up to G on row 6.
    screen.print_text(std::string(30, static_cast<char>('A' + row)));
  }
  // Rows 2 to 5 in columns 24 to 45 move up one row. Row 2 takes row 3's D and row 4 takes row 5's
  // F. Row 5 is blanked with attribute 14.
  screen.scroll_window(CellScreen::scroll_up, 2, 5, 24, 45, 14);
  EXPECT_EQ(screen.text(2, 24, 22), std::string(22, 'D'));
  EXPECT_EQ(screen.text(4, 24, 22), std::string(22, 'F'));
  EXPECT_EQ(screen.text(5, 24, 22), std::string(22, ' '));
  EXPECT_EQ(screen.cell(5, 24).attr, 14);
  EXPECT_EQ(screen.text(2, 20, 4), "CCCC");  // outside the columns: untouched
  EXPECT_EQ(screen.text(2, 46, 4), "CCCC");
  EXPECT_EQ(screen.text(1, 24, 1), "B");
  EXPECT_EQ(screen.text(6, 24, 1), "G");

  // Scrolling down moves rows 2 to 4 down one, so row 2 is blanked and row 3 receives the D that
  // row 2 held.
  screen.scroll_window(CellScreen::scroll_down, 2, 5, 24, 45, 7);
  EXPECT_EQ(screen.text(2, 24, 22), std::string(22, ' '));
  EXPECT_EQ(screen.text(3, 24, 22), std::string(22, 'D'));
}

// The terminal looks only at the cells written since it last showed the screen: every cell an
// operation changes must be among them.
TEST(CellScreen, EveryChangedCellIsAmongTheWrittenOnes) {
  struct Case {
    const char* name;
    std::function<void(CellScreen&)> change;
  };
  const Case cases[] = {
      {"printing", [](CellScreen& s) { print_at_cursor(s, 5, 8, "11:59:59 pm"); }},
      {"printing past column 80", [](CellScreen& s) { print_at_cursor(s, 3, 75, "0123456789"); }},
      {"a line end below the print area",
       [](CellScreen& s) {
         print_at_cursor(s, 24, 3, "x");
         s.new_line();
       }},
      {"clearing", [](CellScreen& s) { s.clear_screen(); }},
      {"writing an area",
       [](CellScreen& s) { s.writescreenarea(11, 6, 2, 3, "abcdef", "\1\2\3\4\5\6"); }},
      {"scrolling up",
       [](CellScreen& s) { s.scroll_window(CellScreen::scroll_up, 2, 5, 24, 45, 7); }},
      {"scrolling down",
       [](CellScreen& s) { s.scroll_window(CellScreen::scroll_down, 2, 5, 24, 45, 7); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CellScreen screen;
    // Every row is filled with its own letter and attribute, so any change shows up cell by cell.
    for (int row = 1; row <= CellScreen::rows; ++row) {
      screen.set_colours(row % 16, row % 8);
      screen.writescreenarea(row, 1, 1, CellScreen::columns,
                             std::string(CellScreen::columns, static_cast<char>('A' + row)),
                             std::string(CellScreen::columns, static_cast<char>(row)));
    }
    screen.set_colours(14, 1);
    // Emptying the spans first means only the change's own writes are counted.
    screen.forget_writes();
    const CellScreen before = screen;
    c.change(screen);
    for (int row = 1; row <= CellScreen::rows; ++row) {
      const CellScreen::Span& span = screen.written(row);
      for (int column = 1; column <= CellScreen::columns; ++column) {
        // Cells the change left as they were may lie inside or outside the span.
        if (screen.cell(row, column) == before.cell(row, column)) continue;
        EXPECT_TRUE(span.first <= column && column <= span.last)
            << "row " << row << " column " << column;
      }
    }
    screen.forget_writes();
    // After forget_writes, every row's span is empty again.
    for (int row = 1; row <= CellScreen::rows; ++row) EXPECT_TRUE(screen.written(row).empty());
  }
}

}  // namespace
}  // namespace quelbex
