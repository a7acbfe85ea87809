#include "engine/hex_text.h"

#include <cmath>

namespace quelbex {

void value_to_hex(double v, HexText& text) {
  for (char& c : text.characters) c = ' ';
  if (!std::isfinite(v)) return;
  if (v < 0) {
    text.characters[17] = '-';
    v = -v;
  }
  v = std::floor(v);
  // Dividing by 16 is exact in binary, so the digits come out exactly; 17 is all there is room for.
  for (std::size_t p = 17; p > 0; --p) {
    const double q = std::floor(v / 16);
    const int digit = static_cast<int>(v - 16 * q);
    text.characters[p - 1] = "0123456789ABCDEF"[digit & 15];
    if (q == 0) break;
    v = q;
  }
}

std::string value_to_hex(double v) {
  HexText text;
  value_to_hex(v, text);
  return std::string(text.view());
}

double hex_to_value(std::string_view text) {
  // All 13 characters count: a typed entry holds at most ten digits, but a result carried into
  // the entry may have eleven.
  double sum = 0;
  double place = 1;
  for (std::size_t i = text.size(); i > 0; --i) {
    const char c = text[i - 1];
    if (c >= '0' && c <= '9') sum += (c - '0') * place;
    if (c >= 'A' && c <= 'F') sum += (c - 'A' + 10) * place;
    place *= 16;
  }
  return sum;
}

}  // namespace quelbex
