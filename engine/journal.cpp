/*
 * Writes tape lines to the console journal in the print layout. journal_new_lines uses
 * journaled_lines as a cursor to catch up to tape_count. The correction and clear marks call it
 * first, so each mark follows the lines it refers to.
 */
#include "engine/journal.h"

#include <charconv>
#include <iterator>
#include <string_view>

#include "console/console.h"
#include "engine/fixed_text.h"
#include "engine/machine.h"
#include "engine/operations.h"
#include "engine/printout.h"

namespace quelbex {

namespace {

constexpr std::string_view blank_line = " \n";

// One entry: a tape line with its blank lines, or a mark.
using Entry = FixedText<128>;

}  // namespace

void journal_new_lines(Machine& m, Console& con) {
  while (m.journaled_lines < m.tape_count) {
    const int line = ++m.journaled_lines;
    const TapeCode code = m.tape_code[line];
    Entry entry;
    // A SUB line gets a blank line before and after it, and a TOT line only after.
    if (code == TapeCode::subtotal) entry.add(blank_line);
    entry.add(printed_line(m, code, m.tape_value[line], m.tape_decimals[line]).view()).add("\n");
    if (code == TapeCode::subtotal || code == TapeCode::total) entry.add(blank_line);
    con.journal(entry.view());
  }
}

void journal_correction(Machine& m, Console& con, int line, int group, double new_value,
                        int decimals) {
  journal_new_lines(m, con);
  const PrintedLine now = printed_line(m, m.tape_code[line], new_value, decimals);
  // The old value is taken from the line as it still stands, shown with its group's decimals.
  const PrintedLine was = printed_line(m, line, group);
  char number[12];
  // The line number goes to the stack buffer, and last marks where its digits end.
  const char* last = std::to_chars(number, std::end(number), line).ptr;
  const std::string_view line_number(number, static_cast<std::size_t>(last - number));
  Entry entry;
  entry.add("CHG  ").add(now.value_field()).add("  line ").add(line_number).add(", was ");
  entry.add(was.shown()).add("\n");
  con.journal(entry.view());
}

void journal_cleared(Machine& m, Console& con) {
  journal_new_lines(m, con);
  // Clearing an empty tape leaves no mark.
  if (m.tape_count > 0) con.journal("-- cleared --\n");
}

}  // namespace quelbex
