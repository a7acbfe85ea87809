#include "engine/journal.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "console/console.h"
#include "engine/machine.h"
#include "engine/operations.h"
#include "engine/printout.h"

namespace quelbex {

namespace {

constexpr std::string_view blank_line = " \n";

// One entry, gathered without allocating: a tape line with its blank lines, or a mark.
class Entry {
 public:
  static constexpr std::size_t capacity = 128;

  Entry& add(std::string_view text) {
    const std::size_t n = std::min(text.size(), capacity - length_);
    std::copy_n(text.data(), n, characters_ + length_);
    length_ += n;
    return *this;
  }
  Entry& add(int number) {
    const auto [end, error] = std::to_chars(characters_ + length_, characters_ + capacity, number);
    if (error == std::errc{}) length_ = static_cast<std::size_t>(end - characters_);
    return *this;
  }
  std::string_view view() const { return {characters_, length_}; }

 private:
  char characters_[capacity];
  std::size_t length_ = 0;
};

}  // namespace

void journal_new_lines(Machine& m, Console& con) {
  while (m.journaled_lines < m.tape_count) {
    const int line = ++m.journaled_lines;
    const TapeCode code = m.tape_code[line];
    Entry entry;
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
  const PrintedLine was = printed_line(m, line, group);
  Entry entry;
  entry.add("CHG  ").add(now.value_field()).add("  line ").add(line).add(", was ");
  entry.add(was.shown()).add("\n");
  con.journal(entry.view());
}

void journal_cleared(Machine& m, Console& con) {
  journal_new_lines(m, con);
  if (m.tape_count > 0) con.journal("-- cleared --\n");
}

}  // namespace quelbex
