#include "tests/support/invariants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/tape.h"
#include "engine/tape_file.h"
#include "screen/tape_window.h"
#include "tests/support/memory_console.h"

namespace quelbex::testing {

namespace {

// Each tax written as it was made: the amount, the tax and the result, all three at the same
// decimals, at least two, adding up as shown (amount + tax = result for TX+, result + tax =
// amount for TX-), but for a result too large for the display, written as 0. Each rate line holds
// a rate that V and U may use.
std::string broken_tax_line(const Machine& m) {
  const OperationCodes plus = operation_codes(Operation::tax_plus);
  const OperationCodes minus = operation_codes(Operation::tax_minus);
  for (int line = 1; line <= m.tape_count; ++line) {
    const TapeCode code = m.tape_code[line];
    if (code == TapeCode::tax_rate &&
        !tax_rate_allowed({m.tape_value[line], m.tape_decimals[line]})) {
      return "rate line out of range";
    }
    if (code == plus.first &&
        (line + 2 > m.tape_count || m.tape_code[line + 1] != plus.second ||
         (m.tape_code[line + 2] != plus.result && m.tape_code[line + 2] != minus.result))) {
      return "tax amount without its tax and result";
    }
    if (code != plus.result && code != minus.result) continue;
    if (line < 3 || m.tape_code[line - 2] != plus.first || m.tape_code[line - 1] != plus.second) {
      return "tax result without its amount and tax";
    }
    const double amount = m.tape_value[line - 2];
    const double tax = m.tape_value[line - 1];
    const double result = m.tape_value[line];
    const int d = m.tape_decimals[line - 2];
    if (d < 2 || m.tape_decimals[line - 1] != d) return "tax lines at other decimals";
    if (result == 0 && m.tape_decimals[line] == 0 && amount != 0) continue;  // too large
    if (m.tape_decimals[line] != d) return "tax result at other decimals";
    const double off = code == plus.result ? amount + tax - result : result + tax - amount;
    if (std::fabs(off) >= 0.25 * std::pow(10.0, -d)) return "tax lines that do not add up";
  }
  return {};
}

}  // namespace

std::string broken_invariant(const Machine& m, const CellScreen& screen) {
  if (m.tape_count < 0 || m.tape_count > tape_capacity) return "tape_count out of range";
  if (m.group_start < 1 || m.group_start > m.tape_count + 1) return "group_start out of range";
  if (m.group_start > 1 && m.tape_code[m.group_start - 1] != TapeCode::total)
    return "group after no total";
  if (m.running_decimals < 0 || m.running_decimals > 12) return "running_decimals";
  if (m.group_decimals[m.group_start] != m.running_decimals) return "group decimals out of step";
  if (m.max_decimals < 0 || m.max_decimals > 12) return "max_decimals out of range";
  if (m.memory_decimals < 0 || m.memory_decimals > 12) return "memory_decimals out of range";
  if (m.hex_mode != 0 && m.hex_mode != 1) return "hex_mode";
  if (m.total_taken != 0 && m.total_taken != 1) return "total_taken";

  // The entry: 13 characters, the keyed ones in one run at the right.
  if (m.entry_text.size() != static_cast<std::size_t>(entry_length)) return "entry length";
  const auto first = m.entry_text.find_first_not_of(' ');
  if (first != std::string::npos && m.entry_text.find(' ', first) != std::string::npos) {
    return "entry not one run";
  }
  if (first != std::string::npos && m.entry_text.back() == ' ') return "entry not right-aligned";
  if (m.entry_sign != 1 && m.entry_sign != -1) return "entry_sign";
  if (m.entry_has_point != 0 && m.entry_has_point != 1) return "entry_has_point";

  if (m.pending_op < Operation::none || m.pending_op > Operation::tax_minus) {
    return "pending_op out of range";
  }
  if (m.settings.tax_rate && !tax_rate_allowed(*m.settings.tax_rate)) return "tax rate";
  if (m.entry_finished && first == std::string::npos) return "finished entry is empty";
  // The key loop parks the cursor on the entry display before it reads a key; the display then
  // shows the register as it is.
  const bool key_loop_waits = screen.cursor_row() == 7 && screen.cursor_column() == 42;
  if (key_loop_waits) {
    // Between keys at most an operation that waits for its second operand is pending, never a
    // function.
    const Operation op = m.pending_op;
    if (op != Operation::none && op != Operation::multiply && op != Operation::divide &&
        op != Operation::power && op != Operation::percent) {
      return "function pending between keys";
    }
    // A finished number is a result that an operation carried in as it ended.
    if (m.entry_finished && op != Operation::none) return "finished entry with an operation";
    const std::string shown = screen.text(7, 30, entry_length);
    if (shown != m.entry_text && !(first == std::string::npos && shown == "            0")) {
      return "entry display differs from the register";
    }
    // Only digits keyed in decimal mode may be taken in cents: never a result or a hexadecimal
    // number.
    if (m.entry_keyed_digits &&
        (first == std::string::npos || m.entry_finished || m.hex_mode == 1)) {
      return "entry marked as keyed digits";
    }
    const std::string_view label = m.hex_mode == 1 ? " HEX" : m.add_mode ? " ADD" : "    ";
    if (screen.text(7, 24, 4) != label) return "mode label differs from the mode";
    const std::string_view rounding = m.settings.rounding == Rounding::up     ? "UP"
                                      : m.settings.rounding == Rounding::down ? "DN"
                                                                              : "  ";
    if (screen.text(7, 3, 2) != rounding) return "rounding label differs from the rounding";
  }
  // The tape editor may move the view one past the newest line, so that the bar holds it.
  const bool editing = screen.text(13, 28, 11) == " MOVE VALUE";
  if (m.review_line < 0 || m.review_line > m.tape_count + (editing ? 1 : 0)) {
    return "review_line out of range";
  }
  if (m.subtotal_count < 0 || m.subtotal_count > m.tape_count) return "subtotal_count";
  // Every line a key made is in the journal before the next key.
  if (m.journaled_lines < 0 || m.journaled_lines > m.tape_count) return "journaled_lines";
  if (key_loop_waits && !editing && m.journaled_lines != m.tape_count) return "journal behind";

  // Sub-total marks, the closing lines and the sums they record. A sum is compared to the size of
  // its amounts, so that amounts that cancel out are still held to their rounding.
  int marks = 0;
  int previous_mark = 0;
  struct Sum {
    double value = 0;
    double size = 0;
    void add(double v) {
      value += v;
      size += std::fabs(v);
    }
    bool near(double recorded) const {
      return std::fabs(recorded - value) <= 1e-9 * std::max(1.0, size);
    }
  };
  Sum since_subtotal;
  Sum in_group;
  Sum since_grand_total;
  int totals_since_grand_total = 0;
  int most_total_decimals = 0;  // the most decimals that a TOT line since the last GT line shows
  int group = 1;                // the first line of the group being read
  int items = 0;                // the amounts since the last TOT line
  for (int line = 1; line <= m.tape_count; ++line) {
    const TapeCode code = m.tape_code[line];
    if (code == TapeCode::amount) {
      since_subtotal.add(m.tape_value[line]);
      in_group.add(m.tape_value[line]);
      ++items;
    } else if (code == TapeCode::item_count) {
      if (m.tape_value[line] != items) return "count line differs from the items since the total";
      if (line == m.tape_count || m.tape_code[line + 1] != TapeCode::subtotal) {
        return "count line without its sub-total";
      }
    } else if (code == TapeCode::subtotal) {
      ++marks;
      if (marks > m.subtotal_count || m.subtotal_lines[marks] != line) return "sub-total mark";
      if (m.subtotal_lines[marks] <= previous_mark) return "marks not increasing";
      previous_mark = line;
      if (!since_subtotal.near(m.tape_value[line])) return "sub-total line sum";
      since_subtotal = {};
    } else if (code == TapeCode::total) {
      if (line == 1 || m.tape_code[line - 1] != TapeCode::subtotal)
        return "total without sub-total";
      if (!in_group.near(m.tape_value[line])) return "total line sum";
      in_group = {};
      items = 0;
      since_grand_total.add(m.tape_value[line]);
      ++totals_since_grand_total;
      most_total_decimals = std::max(most_total_decimals, line_decimals(m, line, group));
      group = line + 1;
    } else if (code == TapeCode::grand_total) {
      if (totals_since_grand_total == 0) return "grand total of no total";
      if (!since_grand_total.near(m.tape_value[line])) return "grand total line sum";
      if (m.tape_decimals[line] != most_total_decimals) return "grand total decimals";
      since_grand_total = {};
      totals_since_grand_total = 0;
      most_total_decimals = 0;
    }
  }
  if (const std::string broken = broken_tax_line(m); !broken.empty()) return broken;
  if (marks != m.subtotal_count) return "sub-total count";
  if (!since_subtotal.near(m.subtotal)) return "sub-total register";
  if (!in_group.near(m.total)) return "total register";
  for (int line = m.tape_count + 1; line <= tape_capacity; ++line) {
    if (m.tape_code[line] != TapeCode::amount) return "code past the tape";
  }
  return {};
}

Registers registers_of(const Machine& m) {
  return {m.tape_count, m.subtotal, m.total, m.memory_value, m.memory_decimals};
}

std::string broken_by_key(const Registers& before, const Machine& m) {
  const bool memory_kept =
      m.memory_value == before.memory_value && m.memory_decimals == before.memory_decimals;
  // A count line comes first among the lines of its S or T, whose SUB and TOT lines then hold the
  // registers as they stood before the key.
  const int first = before.tape_count + 1;
  if (m.tape_count > first && m.tape_code[first] == TapeCode::item_count) {
    const bool subtotal_kept = m.tape_value[first + 1] == before.subtotal;
    const bool total_kept = m.tape_count > first + 1 ? m.tape_value[first + 2] == before.total
                                                     : m.total == before.total;
    if (!subtotal_kept || !total_kept || !memory_kept) return "a count line changed a register";
    return {};
  }
  if (m.tape_count != before.tape_count + 1) return {};
  const TapeCode code = m.tape_code[m.tape_count];
  if (code != TapeCode::reference && code != TapeCode::grand_total && code != TapeCode::tax_rate) {
    return {};
  }
  if (m.subtotal != before.subtotal || m.total != before.total || !memory_kept) {
    return code == TapeCode::reference     ? "a reference line changed a register"
           : code == TapeCode::grand_total ? "a grand total changed a register"
                                           : "a rate line changed a register";
  }
  return {};
}

namespace {

// The same value to the last bit; the tape file writes a zero as "0", so -0 reads back as 0.
bool same_bits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0 || (a == 0 && b == 0);
}

bool has_total(const Machine& m) {
  for (int line = 1; line <= m.tape_count; ++line) {
    if (m.tape_code[line] == TapeCode::total) return true;
  }
  return false;
}

std::string at_line(std::string_view what, int line) {
  return std::string(what) + " of line " + std::to_string(line);
}

}  // namespace

std::string tape_difference(const Machine& a, const Machine& b) {
  if (a.tape_count != b.tape_count) return "tape_count";
  int group = 1;  // the first line of the group of the line compared
  for (int line = 1; line <= a.tape_count; ++line) {
    if (a.tape_code[line] != b.tape_code[line]) return at_line("code", line);
    if (!same_bits(a.tape_value[line], b.tape_value[line])) {
      char values[96];
      std::snprintf(values, sizeof values, ": %.17g against %.17g", a.tape_value[line],
                    b.tape_value[line]);
      return at_line("value", line) + " (" + tape_line_text(a.tape_code[line]).data()[0] + ")" +
             values;
    }
    if (line_decimals(a, line, group) != line_decimals(b, line, group)) {
      return at_line("decimals", line);
    }
    if (a.tape_code[line] == TapeCode::total) group = line + 1;
  }
  if (a.group_start != b.group_start) return "group_start";
  if (a.group_decimals[a.group_start] != b.group_decimals[b.group_start]) {
    return "decimals of the open group";
  }
  if (a.running_decimals != b.running_decimals) return "running_decimals";
  if (a.running_digits != b.running_digits) return "running_digits";
  if (a.subtotal_count != b.subtotal_count) return "subtotal_count";
  for (int k = 1; k <= a.subtotal_count; ++k) {
    if (a.subtotal_lines[k] != b.subtotal_lines[k]) return "subtotal_lines";
  }
  if (!same_bits(a.subtotal, b.subtotal)) return "sub-total register";
  if (!same_bits(a.total, b.total)) return "total register";
  if (has_total(a)) {
    if (a.previous_group_start != b.previous_group_start) return "previous_group_start";
    if (a.previous_running_digits != b.previous_running_digits) return "previous_running_digits";
  }
  return {};
}

AreaImage window_drawn_from_tape(const Machine& m) {
  auto drawn = std::make_unique<Machine>(m);
  drawn->total_taken = 0;
  drawn->review_line = 0;
  MemoryConsole con;
  clear_tape_window(*drawn, con);
  redraw_tape_window(*drawn, con);
  return con.save_area(2, 24, 4, 22);
}

std::string broken_round_trip(const Machine& m) {
  const TapeReading reading = read_tape_file(tape_file_text(m));
  if (!reading.is_tape()) return "the tape file does not read back: " + reading.fault;
  // A fresh machine in the same mode and colours, as the next start would have it.
  auto fresh = std::make_unique<Machine>();
  fresh->hex_mode = m.hex_mode;
  fresh->colours = m.colours;
  load_tape(*fresh, reading.lines);
  if (std::string difference = tape_difference(m, *fresh); !difference.empty()) {
    return "read back with another " + difference;
  }
  const AreaImage keyed = window_drawn_from_tape(m);
  const AreaImage read_back = window_drawn_from_tape(*fresh);
  if (keyed.characters != read_back.characters || keyed.attributes != read_back.attributes) {
    return "read back, the tape window differs";
  }
  return {};
}

}  // namespace quelbex::testing
