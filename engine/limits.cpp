#include "engine/limits.h"

#include <array>
#include <cmath>
#include <string>

#include "console/console.h"
#include "engine/entry.h"
#include "engine/key_loop.h"
#include "engine/machine.h"
#include "screen/boxes.h"

namespace quelbex {

namespace {

// The most integer digits n at d decimals for which n + n / 3 fits the integer positions of the
// display picture: the digits and their separators always fit the value fields.
constexpr std::array<int, 13> most_integer_digits{13, 11, 11, 10, 9, 8, 8, 7, 6, 5, 5, 4, 3};

// Picks the message by the selectors, in their order, and resets the one that chose it.
const char* error_message(Machine& m) {
  if (m.overflow_total_flag == 1) {
    m.overflow_total_flag = 0;
    return "          MAXIMUM TOTAL SIZE EXCEEDED         ";
  }
  if (m.fraction_exponent_flag == 1) {
    m.fraction_exponent_flag = 0;
    return "      CANNOT PROCESS FRACTIONAL EXPONENT      ";
  }
  if (m.negative_root_flag == 1) {
    m.negative_root_flag = 0;
    return " CANNOT FIND SQUARE ROOT OF A NEGATIVE NUMBER ";
  }
  if (m.divide_by_zero_flag == 1) {
    m.divide_by_zero_flag = 0;
    return "            CANNOT DIVIDE BY ZERO             ";
  }
  if (m.convert_decimals_flag == 1) {
    m.convert_decimals_flag = 0;
    return "      CANNOT CONVERT VALUE WITH DECIMALS      ";
  }
  if (m.pending_op != op_none) return "         RESULT EXCEEDS MAXIMUM SIZE          ";
  return "          MAXIMUM ENTRY SIZE EXCEEDED         ";
}

}  // namespace

void check_size(Machine& m, int n, int d) {
  m.size_exceeded = 0;
  if (d >= 0 && d <= 12 && n > most_integer_digits[static_cast<std::size_t>(d)]) {
    m.size_exceeded = 1;
  }
}

int integer_digits_of_sum(double sum) {
  if (!std::isfinite(sum)) return 99;
  const double whole = std::fabs(std::floor(sum));
  int n = 1;
  for (double limit = 10; whole >= limit && n < 99; limit *= 10) ++n;
  return n;
}

void error_beep(Console& con) {
  con.sound_tone(error_tone_frequency, error_tone_ticks);
}

void show_error_box(Machine& m, Console& con) {
  const ColourScheme& c = m.colours;
  m.popup_save = con.save_area(12, 9, 4, 48);

  con.set_colours(c.box_text_colour, c.box_back_colour);
  draw_double_box(con, 12, 9, {error_message(m), "     PRESS ANY KEY TO CLEAR AND TRY AGAIN     "});
  error_beep(con);

  // Any key closes the box and does nothing else. The clock stands still meanwhile.
  con.set_colours(c.display_colour, 0);
  con.set_cursor_visible(false);
  while (con.read_key().empty()) {
    if (!wait_a_moment(m, con)) return;  // the program is ending: the box stays as it is
  }

  con.writescreenarea(12, 9, m.popup_save);
  finish_operation(m, con);
}

}  // namespace quelbex
