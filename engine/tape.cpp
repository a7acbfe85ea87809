#include "engine/tape.h"

#include <algorithm>

#include "engine/limits.h"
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
  m.tape_changed = true;
}

void correct_tape_line(Machine& m, int line, double value, int decimals) {
  m.tape_value[line] = value;
  m.tape_decimals[line] = decimals;
  m.tape_changed = true;
  rebuild_tape_bookkeeping(m);
}

void load_tape(Machine& m, std::span<const TapeLine> lines) {
  // The lines go straight into the arrays: append_tape_line would give every amount the
  // decimals its group has so far, not those the file keeps for it.
  m.tape_count = 0;
  for (const TapeLine& line : lines) {
    if (m.tape_count >= tape_capacity) break;
    ++m.tape_count;
    m.tape_value[m.tape_count] = line.value;
    m.tape_code[m.tape_count] = line.code;
    m.tape_decimals[m.tape_count] = line.decimals;
  }
  rebuild_tape_bookkeeping(m);
  m.journaled_lines = m.tape_count;
  m.tape_changed = false;
}

void rebuild_tape_bookkeeping(Machine& m) {
  m.group_start = 1;
  m.group_decimals[1] = 0;
  m.running_decimals = 0;
  m.running_digits = 0;
  m.previous_group_start = 1;
  m.previous_running_digits = 0;
  m.subtotal_count = 0;
  m.subtotal = 0;
  m.total = 0;
  // The grand total running since the last GT line: the TOT lines since then, as they show.
  GrandTotal grand;

  for (int line = 1; line <= m.tape_count; ++line) {
    const TapeCode code = m.tape_code[line];
    int& group_decimals = m.group_decimals[m.group_start];
    if (lines_up_on_group_decimals(code)) {
      group_decimals = std::max(group_decimals, m.tape_decimals[line]);
      m.running_decimals = group_decimals;
    }
    // An amount goes into both registers, as + adds it, and the total may reach more digits.
    if (adds_into_totals(code)) {
      m.subtotal += m.tape_value[line];
      m.total += m.tape_value[line];
      m.running_digits = std::max(m.running_digits, integer_digits_of_sum(m.total));
    }
    // A count holds the items since the last total, as S and T count them; a sub-total records
    // the register and empties it; a total records its register and closes the group; a grand
    // total records the totals since the last one.
    if (code == TapeCode::item_count) {
      m.tape_value[line] = items_since_total(m, line);
    } else if (code == TapeCode::subtotal) {
      m.tape_value[line] = m.subtotal;
      m.subtotal = 0;
      ++m.subtotal_count;
      m.subtotal_lines[m.subtotal_count] = line;
    } else if (code == TapeCode::total) {
      m.tape_value[line] = m.total;
      m.total = 0;
      grand.value += m.tape_value[line];
      grand.decimals = std::max(grand.decimals, group_decimals);
      ++grand.totals;
      close_total_group(m, line);
    } else if (code == TapeCode::grand_total) {
      m.tape_value[line] = grand.value;
      m.tape_decimals[line] = grand.decimals;
      grand = {};
    }
  }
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

void close_total_group(Machine& m, int total_line) {
  m.previous_group_start = m.group_start;
  m.group_start = total_line + 1;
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
