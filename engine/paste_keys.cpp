#include "engine/paste_keys.h"

#include <algorithm>
#include <iterator>

namespace quelbex {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool all_digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), is_digit);
}

// Digits, or digits in thousands groups: 1,234,567 (the first group of one to three digits).
bool whole_part(std::string_view text) {
  const auto comma = text.find(',');
  if (comma == std::string_view::npos) return all_digits(text);
  if (comma == 0 || comma > 3 || !all_digits(text.substr(0, comma))) return false;
  for (text.remove_prefix(comma); !text.empty(); text.remove_prefix(4)) {
    if (text.size() < 4 || text[0] != ',' || !all_digits(text.substr(1, 3))) return false;
  }
  return true;
}

// Adds the keys of one number: an optional leading "+" or "-", the whole part, an optional point
// and decimals, or the tape's own form with a trailing "-" (1,234.50-).
bool add_keys_of_number(std::string_view piece, std::string& keys) {
  bool negative = false;
  if (piece.front() == '+' || piece.front() == '-') {
    negative = piece.front() == '-';
    piece.remove_prefix(1);
  } else if (piece.back() == '-') {
    negative = true;
    piece.remove_suffix(1);
  }
  const auto point = piece.find('.');
  const std::string_view whole = piece.substr(0, point);
  const std::string_view decimals =
      point == std::string_view::npos ? std::string_view{} : piece.substr(point + 1);
  if (!whole_part(whole) || !all_digits(decimals)) return false;
  if (whole.empty() && decimals.empty()) return false;  // no digit at all

  std::remove_copy(whole.begin(), whole.end(), std::back_inserter(keys), ',');
  if (point != std::string_view::npos) keys += piece.substr(point);
  keys += negative ? '-' : '+';
  return true;
}

}  // namespace

std::optional<std::string> keys_of_paste(std::string_view text) {
  static constexpr std::string_view white_space = " \t\r\n\v\f";
  std::string keys;
  for (auto start = text.find_first_not_of(white_space); start != std::string_view::npos;
       start = text.find_first_not_of(white_space, start)) {
    const auto end = std::min(text.find_first_of(white_space, start), text.size());
    if (!add_keys_of_number(text.substr(start, end - start), keys)) return std::nullopt;
    start = end;
  }
  return keys;
}

}  // namespace quelbex
