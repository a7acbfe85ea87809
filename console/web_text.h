#pragma once

#include <string>
#include <string_view>

#include "console/cell_screen.h"

namespace quelbex {

// The page shows each row of cells as text, so that it can be read, copied and spoken. A row is
// one span for each maximal run of one colour pair, with the classes "f<foreground> b<background>"
// (PC colour numbers; the page's style gives each its colour), holding the run's glyphs as UTF-8,
// `&` and `<` escaped. The cell under a visible cursor stands in a span of its own with the class
// "cursor", inside its run's span, so that the run stays one span.

// Appends the HTML of a row; `cursor_column` 1-80 is where a visible cursor stands in it, 0 none.
void append_row_html(std::string& out, const CellScreen& screen, int row, int cursor_column);

// The text of printed or copied bytes as the page shows it: ASCII, line ends and form feeds as
// they are, the other bytes as their code page 437 glyphs, in UTF-8; a printer's CR LF line end
// is a plain LF.
std::string page_text(std::string_view bytes);

}  // namespace quelbex
