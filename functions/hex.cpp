#include "functions/hex.h"

#include <cmath>

#include "console/console.h"
#include "engine/machine.h"

namespace quelbex {

// Not built yet: the key does nothing.
void enter_hex_mode(Machine&, Console&) {}
void leave_hex_mode(Machine&, Console&) {}

std::string value_to_hex(double v) {
  std::string text(18, ' ');
  if (!std::isfinite(v)) return text;
  if (v < 0) {
    text[17] = '-';
    v = -v;
  }
  v = std::floor(v);
  // Dividing by 16 is exact in binary, so the digits come out exactly; 17 is all there is room for.
  for (std::size_t p = 17; p > 0; --p) {
    const double q = std::floor(v / 16);
    const int digit = static_cast<int>(v - 16 * q);
    text[p - 1] = "0123456789ABCDEF"[digit & 15];
    if (q == 0) break;
    v = q;
  }
  return text;
}

double hex_to_value(std::string_view text) {
  double sum = 0;
  double place = 1;
  for (std::size_t i = 13; i >= 4; --i) {
    const char c = i <= text.size() ? text[i - 1] : ' ';
    if (c >= '0' && c <= '9') sum += (c - '0') * place;
    if (c >= 'A' && c <= 'F') sum += (c - 'A' + 10) * place;
    place *= 16;
  }
  return sum;
}

}  // namespace quelbex
