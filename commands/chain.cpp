#include "commands/chain.h"

#include <cmath>
#include <string_view>

#include "commands/tape_guards.h"
#include "console/console.h"
#include "console/maths_library.h"
#include "engine/entry.h"
#include "engine/hex_text.h"
#include "engine/machine.h"
#include "engine/operations.h"
#include "engine/pictures.h"
#include "engine/rounding.h"
#include "engine/tape.h"
#include "screen/entry_field.h"
#include "screen/error_box.h"
#include "screen/tape_window.h"

namespace quelbex {

namespace {

// Operations that record several lines start only while the tape has room for all of them and
// for the lines that close a total: below 995 lines, or 994 while the item count is on.
int operation_room_limit(const Machine& m) {
  return tape_capacity - 3 - closing_lines(m);
}

void write_result(Machine& m, Console& con);

// Division by zero records no result: both operands stay on the tape and the box says why.
void refuse_division_by_zero(Machine& m, Console& con) {
  m.divide_by_zero_flag = 1;
  show_error_box(m, con);
}

// A result known to be zero needs no analysis.
void record_zero_result(Machine& m, Console& con) {
  m.result_value = 0;
  m.check_decimals = 0;
  m.size_exceeded = 0;
  write_result(m, con);
}

// A power: a is the base, b the whole-number exponent.
void complete_power(Machine& m, Console& con, double a, double b) {
  if (m.tape_count >= operation_room_limit(m)) return tape_nearly_full_guard(m, con, "=");

  // x to the power 0 is 1 (0 to the power 0 too); 0 to a positive power is 0, and 0 to a
  // negative power would divide by zero.
  if (b == 0) {
    m.result_value = 1;
    return record_result(m, con);
  }
  if (a == 0) {
    if (b < 0) return refuse_division_by_zero(m, con);
    return record_zero_result(m, con);
  }

  // The base multiplied by itself |b| times. pow gives it in one step however large the
  // exponent, and a power too large for a double comes out infinite, which the result analysis
  // refuses; a negative exponent gives the reciprocal.
  const double power = maths::pow(a, std::fabs(b));
  m.result_value = b < 0 ? 1 / power : power;
  record_result(m, con);
}

// The integer digits and decimals of the result, read from its text under the result picture
// (cut as the rounding setting cuts), the decimals capped to the maximum decimals and to the 15
// digits a double holds.
void analyse_result(Machine& m) {
  m.size_exceeded = 0;
  PictureText text;
  format_picture(m.result_value, result_picture(), text, m.settings.rounding);
  const std::string_view t = text.view();
  if (t[0] == '%') {
    m.size_exceeded = 1;
    return;
  }

  const std::size_t point = t.find('.');  // 0-based: the point stands at character 14
  m.check_digits = 0;
  for (std::size_t first = 0; first <= point; ++first) {
    if (t[first] != '0' && t[first] != ' ') {
      m.check_digits = static_cast<int>(point - first);
      break;
    }
  }
  m.check_decimals = 0;
  for (std::size_t last = t.size() - 1; last > point; --last) {
    if (t[last] != '0' && t[last] != ' ') {
      m.check_decimals = static_cast<int>(last - point);
      break;
    }
  }

  if (m.check_decimals > m.max_decimals) m.check_decimals = m.max_decimals;
  if (m.check_decimals + m.check_digits >= 16) m.check_decimals = 15 - m.check_digits;
}

// Records the result line (zero when the result is too large, which the error box then
// explains) and carries the result into the entry register when it fits there.
void write_result(Machine& m, Console& con) {
  int decimals = m.check_decimals;
  if (m.size_exceeded == 1) {
    m.result_value = 0;
    decimals = 0;
  }
  record_tape_line(m, con, m.result_value, operation_codes(m.pending_op).result, decimals);

  if (m.size_exceeded == 1) return show_error_box(m, con);
  // With decimals the result must leave room for the point in the 13-character entry; it stays
  // on the tape only.
  if (m.check_decimals != 0 && m.check_decimals + m.check_digits >= 13) {
    return finish_operation(m, con);
  }

  // The result as the entry shows it, as the user would have keyed it; the last character is
  // the sign position.
  std::string_view shown;
  HexText hex;
  PictureText picture;
  if (m.hex_mode == 1) {
    value_to_hex(m.result_value, hex);
    shown = hex.view().substr(4, 14);
  } else {
    format_picture(m.result_value, entry_picture(decimals), picture);
    shown = picture.view();
  }
  // A result that shows as zero (a negative one too small for its decimals, one below 1 in
  // hexadecimal) is carried as 0 is: the entry empty and no minus left behind for the next
  // number.
  if (shown.find_first_of("123456789ABCDEF") == std::string_view::npos) {
    return finish_operation(m, con);
  }

  con.set_cursor_visible(false);
  show_entry_text(m, con, shown);
  m.entry_text.assign(shown.substr(0, entry_length));
  m.entry_sign = m.result_value < 0 ? -1 : 1;
  m.entry_finished = true;
  m.entry_keyed_digits = false;

  m.pending_op = Operation::none;
  // A hexadecimal entry holds the whole part only, so it has no decimals to count.
  if (m.hex_mode == 1) decimals = 0;
  m.entry_decimals = decimals;
  m.entry_has_point = decimals != 0 ? 1 : 0;
  m.entry_int_digits = m.check_digits;
}

}  // namespace

bool tape_has_room_for_operation(Machine& m, Console& con) {
  if (m.tape_count < operation_room_limit(m)) return true;
  tape_nearly_full_guard(m, con, keys::none);  // never a T: the box shows
  return false;
}

void start_operation(Machine& m, Console& con, Operation op) {
  if (!tape_has_room_for_operation(m, con)) return;
  m.pending_op = op;
  record_tape_line(m, con, entry_value(m), operation_codes(op).first, m.entry_decimals);
  clear_entry(m, con);
}

void equals_key(Machine& m, Console& con) {
  if (waits_for_second_operand(m.pending_op)) complete_operation(m, con);
}

void complete_operation(Machine& m, Console& con) {
  // Digits after a point make a fractional exponent; a point alone does not.
  if (m.pending_op == Operation::power && m.entry_decimals != 0) {
    m.fraction_exponent_flag = 1;
    return show_error_box(m, con);
  }
  complete_operation_with(m, con, entry_value(m));
}

void complete_operation_with(Machine& m, Console& con, double second) {
  record_tape_line(m, con, second, operation_codes(m.pending_op).second, m.entry_decimals);

  const double a = m.tape_value[m.tape_count - 1];
  const double b = m.tape_value[m.tape_count];
  switch (m.pending_op) {
    case Operation::multiply:
      m.result_value = b * a;
      return record_result(m, con);
    case Operation::percent:  // a per cent of b
      m.result_value = b * (a / 100);
      return record_result(m, con);
    case Operation::divide:
      if (b == 0) return refuse_division_by_zero(m, con);
      if (a == 0) return record_zero_result(m, con);
      m.result_value = a / b;
      return record_result(m, con);
    case Operation::power:
      return complete_power(m, con, a, b);
    default:
      return finish_operation(m, con);
  }
}

void record_result(Machine& m, Console& con) {
  analyse_result(m);
  // Up and down cut the result here, once, and every display shows the digits kept. Under 5/4
  // the result keeps every bit it was computed with, as it always has: each display cuts it
  // half-up to the same digits.
  const Rounding rounding = m.settings.rounding;
  if (m.size_exceeded == 0 && rounding != Rounding::five_four) {
    m.result_value = round_to_decimals(m.result_value, m.check_decimals, rounding);
  }
  write_result(m, con);
}

void record_cut_result(Machine& m, Console& con, int decimals) {
  analyse_result(m);
  m.check_decimals = decimals;
  write_result(m, con);
}

}  // namespace quelbex
