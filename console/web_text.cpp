/*
 * Turns screen cells and printed bytes into text for the page. Rows are built as HTML spans, one
 * for each run of a single colour pair. Printed or copied bytes become plain UTF-8. Both paths
 * send non-ASCII bytes through append_glyph_utf8.
 */
#include "console/web_text.h"

#include <cstdint>
#include <string_view>

#include "console/glyphs.h"

namespace quelbex {

namespace {

// The colour pair of a cell: its attribute without the blink bit, which the program never sets.
int colour_pair(const Cell& cell) {
  // The low four bits give the foreground and the next three the background; attr 0x1E gives f14
  // b1.
  return cell.attr & 0x7F;
}

void append_run_start(std::string& out, int pair) {
  out += "<span class=\"f";
  out += std::to_string(pair & 0x0F);
  out += " b";
  out += std::to_string(pair >> 4);
  out += "\">";
}

void append_glyph(std::string& out, std::uint8_t byte) {
  if (byte == '&') {
    out += "&amp;";
  } else if (byte == '<') {
    out += "&lt;";
  } else {
    append_glyph_utf8(out, byte);
  }
}

}  // namespace

void append_row_html(std::string& out, const CellScreen& screen, int row, int cursor_column) {
  // Starting at -1 makes the first cell open a span, with nothing to close before it.
  int pair = -1;
  for (int column = 1; column <= CellScreen::columns; ++column) {
    const Cell& cell = screen.cell(row, column);
    if (colour_pair(cell) != pair) {
      if (pair >= 0) out += "</span>";
      pair = colour_pair(cell);
      append_run_start(out, pair);
    }
    // A cursor_column of 0 never matches, because columns start at 1.
    if (column == cursor_column) {
      out += "<span class=\"cursor\">";
      append_glyph(out, cell.ch);
      out += "</span>";
    } else {
      append_glyph(out, cell.ch);
    }
  }
  // Closes the last run; the first cell always opens one.
  out += "</span>";
}

std::string page_text(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    // A CR is dropped only before an LF: "A\r\nB" becomes "A\nB", while a lone CR is kept.
    if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    if (byte < 0x80) {
      text += static_cast<char>(byte);
    } else {
      append_glyph_utf8(text, byte);
    }
  }
  return text;
}

}  // namespace quelbex
