/*
 * Applies the rules of the entry register, the 13-character right-aligned field in Machine.
 * figure_of_key and the fullness and point tests decide whether a key may add a figure, and
 * count_figure keeps the digit counters that the size checks read. The value, figure and amount
 * functions turn the register into a number, text or size, switching to cents when add mode
 * applies.
 */
#include "engine/entry.h"

#include <algorithm>
#include <string>

#include "engine/hex_text.h"
#include "engine/machine.h"
#include "engine/number_text.h"

namespace quelbex {

char figure_of_key(const Machine& m, std::string_view key) {
  if (key.size() != 1) return 0;
  if (key[0] >= '0' && key[0] <= '9') return key[0];
  if (m.hex_mode == 0) return key[0] == '.' ? '.' : 0;
  // Clearing bit 0x20 upper-cases an ASCII letter, so 'b' gives 'B'.
  const char upper = static_cast<char>(key[0] & ~0x20);
  return upper >= 'A' && upper <= 'F' ? upper : 0;
}

bool entry_is_full(const Machine& m) {
  // A figure in the leftmost character means all 13 are used.
  if (m.entry_text[0] != ' ') return true;
  // Without a point, one position stays free for it.
  if (m.entry_has_point == 0 && m.entry_text[1] != ' ') return true;
  // In hexadecimal mode, a figure at index 3 means ten characters are filled, indices 3 to 12.
  return m.hex_mode == 1 && m.entry_text[3] != ' ';
}

bool entry_takes_point(const Machine& m) {
  return m.entry_has_point == 0 && m.entry_text[0] == ' ';
}

void count_figure(Machine& m) {
  if (m.entry_has_point == 1) {
    ++m.entry_decimals;
  } else {
    ++m.entry_int_digits;
  }
  if (m.hex_mode == 0) m.entry_keyed_digits = true;
}

bool entry_is_empty(const Machine& m) {
  return m.entry_text.find_first_not_of(' ') == std::string::npos;
}

double entry_value(const Machine& m) {
  if (m.hex_mode == 1) return hex_to_value(m.entry_text) * m.entry_sign;

  // The keyed digits and point without the blanks; "5." is 5, ".5" is 0.5, "." and "" are 0.
  char digits[entry_length + 1];
  std::size_t length = 0;
  for (char c : m.entry_text) {
    // Only digits and the point are copied. The length check keeps the 14-byte buffer from
    // overflowing, so "   12.5" becomes "12.5".
    if (((c >= '0' && c <= '9') || c == '.') && length < sizeof digits) digits[length++] = c;
  }
  // read_decimal rejects "" and a lone point, which then give 0 before the sign is applied.
  return read_decimal({digits, length}).value_or(0) * m.entry_sign;
}

bool entry_in_cents(const Machine& m) {
  return m.add_mode && m.entry_keyed_digits && m.entry_has_point == 0;
}

std::string entry_figure(const Machine& m) {
  std::string figure = m.entry_sign == -1 ? "-" : "";
  for (char c : m.entry_text) {
    if (c != ' ') figure += c;
  }
  // A minus, a point, both or nothing leaves no digit, so "-." gives an empty figure.
  if (figure.find_first_not_of("-.") == std::string::npos) return {};
  return figure;
}

EntryAmount entry_amount(const Machine& m) {
  // For example, 1234 keyed in add mode gives 12.34 at two decimals.
  if (entry_in_cents(m)) return {entry_value(m) / 100, 2};
  return entry_as_keyed(m);
}

EntryAmount entry_as_keyed(const Machine& m) {
  return {entry_value(m), m.entry_decimals};
}

AmountSize entry_amount_size(const Machine& m) {
  // For 1234 in cents, four keys count as 2 integer digits. A lone 5 gives 0, not -1.
  if (entry_in_cents(m)) return {std::max(m.entry_int_digits - 2, 0), 2};
  return {m.entry_int_digits, m.entry_decimals};
}

}  // namespace quelbex
