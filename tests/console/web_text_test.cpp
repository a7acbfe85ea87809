#include "console/web_text.h"

#include <gtest/gtest.h>

#include <string>

#include "console/cell_screen.h"

namespace quelbex {
namespace {

std::string row_html(const CellScreen& screen, int row, int cursor_column = 0) {
  std::string html;
  append_row_html(html, screen, row, cursor_column);
  return html;
}

// Row 1: "AB" yellow on blue, "<&" and a box corner light grey on black, the rest blank in the
// light grey of a cleared screen.
CellScreen small_screen() {
  CellScreen screen;
  screen.clear_screen();
  const char yellow_on_blue = static_cast<char>(attribute_of(14, 1));
  const std::string attributes = {yellow_on_blue, yellow_on_blue, 7, 7, 7};
  screen.writescreenarea(1, 1, 1, 5, "AB<&\xC9", attributes);
  return screen;
}

const std::string rest_of_row(75, ' ');

TEST(WebRows, EachRunOfOneColourPairIsOneSpanOfEscapedGlyphs) {
  EXPECT_EQ(row_html(small_screen(), 1),
            "<span class=\"f14 b1\">AB</span><span class=\"f7 b0\">"
            "&lt;&amp;\u2554" +
                rest_of_row + "</span>");
  EXPECT_EQ(row_html(small_screen(), 2),
            "<span class=\"f7 b0\">" + std::string(80, ' ') + "</span>");
}

TEST(WebRows, TheCursorCellStandsInASpanOfItsOwnInsideItsRun) {
  EXPECT_EQ(row_html(small_screen(), 1, 2),
            "<span class=\"f14 b1\">A<span class=\"cursor\">B</span>"
            "</span><span class=\"f7 b0\">&lt;&amp;\u2554" +
                rest_of_row + "</span>");
  EXPECT_EQ(row_html(small_screen(), 1, 80),
            "<span class=\"f14 b1\">AB</span><span class=\"f7 b0\">"
            "&lt;&amp;\u2554" +
                std::string(74, ' ') + "<span class=\"cursor\"> </span></span>");
}

TEST(WebText, PrintedBytesReadAsTextWithPlainLineEndsAndTheirFormFeeds) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"        12.00 +\r\n\r\n", "        12.00 +\n\n"},
      {"  3\r\n\f  4\r\n", "  3\n\f  4\n"},
      {"\x9C"
       "5 \x11",
       "\u00A35 \x11"},      // a glyph above ASCII; control bytes stay bytes
      {"a\rb\n", "a\rb\n"},  // a carriage return alone is no line end
  };
  for (const Case& c : cases) EXPECT_EQ(page_text(c.bytes), c.text) << c.bytes;
}

}  // namespace
}  // namespace quelbex
