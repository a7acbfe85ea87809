#include "engine/tape.h"

#include <algorithm>

#include "engine/machine.h"

namespace quelbex {

void append_tape_line(Machine& m, double value, TapeCode code, int decimals) {
  // The guards of the key loop keep room for every line; this only protects the arrays should a
  // caller ever forget them.
  if (m.tape_count >= tape_capacity) return;

  ++m.tape_count;
  const int line = m.tape_count;
  m.tape_value[line] = value;
  m.tape_decimals[line] = decimals_of_line(code, m.group_decimals[m.group_start], decimals);
  m.tape_code[line] = code;
}

int line_decimals(const Machine& m, int line, int group) {
  return decimals_of_line(m.tape_code[line], m.group_decimals[group], m.tape_decimals[line]);
}

int line_decimals(const Machine& m, int line) {
  return line_decimals(m, line, group_of_line(m, line));
}

int group_of_line(const Machine& m, int line) {
  if (line >= m.group_start) return m.group_start;  // the open group has no TOT line yet
  int before = line - 1;
  while (before >= 1 && m.tape_code[before] != TapeCode::total) --before;
  return before + 1;
}

int items_since_total(const Machine& m, int line) {
  int items = 0;
  for (int k = line - 1; k >= 1 && m.tape_code[k] != TapeCode::total; --k) {
    if (adds_into_totals(m.tape_code[k])) ++items;
  }
  return items;
}

int closing_lines(const Machine& m) {
  return m.item_count ? 3 : 2;
}

int group_in_view(const Machine& m) {
  return m.total_taken == 1 ? m.previous_group_start : m.group_start;
}

void close_total_group(Machine& m) {
  m.previous_group_start = m.group_start;
  m.group_start = m.tape_count + 1;
  m.group_decimals[m.group_start] = 0;
  m.previous_running_digits = m.running_digits;
  m.running_decimals = 0;
  m.running_digits = 0;
}

GrandTotal grand_total_at(const Machine& m, int line, ChangedTotal changed) {
  GrandTotal sum;
  int group = 1;  // the first line of the group of the lines being read
  for (int k = 1; k < line && k <= m.tape_count; ++k) {
    const TapeCode code = m.tape_code[k];
    if (code == TapeCode::grand_total) sum = {};
    if (code != TapeCode::total) continue;
    const bool is_changed = k == changed.line;
    sum.value += is_changed ? changed.value : m.tape_value[k];
    sum.decimals =
        std::max(sum.decimals, is_changed ? changed.decimals : line_decimals(m, k, group));
    ++sum.totals;
    group = k + 1;
  }
  return sum;
}

int grand_total_line_after(const Machine& m, int line) {
  for (int k = line + 1; k <= m.tape_count; ++k) {
    if (m.tape_code[k] == TapeCode::grand_total) return k;
  }
  return 0;
}

}  // namespace quelbex
