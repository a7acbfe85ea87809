#include "console/local_time.h"

namespace quelbex {

std::tm local_time(std::time_t t) {
  std::tm tm{};
  ::localtime_r(&t, &tm);
  return tm;
}

// The clock the wait for the next second reads: time() reads a coarser one that may turn a few
// milliseconds later, so a tick a millisecond after the second would often show the second
// before, and the next one would then skip a second.
std::tm local_time_now() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return local_time(now.tv_sec);
}

namespace {

// Appends a number of 0 up to `width` digits in that many, with leading zeros. The clock asks for
// its texts every second: formatting them by hand costs a tenth of snprintf.
void append_digits(std::string& text, int value, std::size_t width) {
  text.append(width, '0');
  for (std::size_t i = text.size(); value > 0 && width-- > 0; value /= 10) {
    text[--i] = static_cast<char>('0' + value % 10);
  }
}

}  // namespace

std::string date_text_of(const std::tm& tm) {
  std::string text;
  append_digits(text, tm.tm_mon + 1, 2);
  text += '-';
  append_digits(text, tm.tm_mday, 2);
  text += '-';
  append_digits(text, (tm.tm_year + 1900) % 10000, 4);
  return text;
}

std::string clock_text_of(const std::tm& tm) {
  std::string text;
  append_digits(text, tm.tm_hour, 2);
  text += ':';
  append_digits(text, tm.tm_min, 2);
  text += ':';
  append_digits(text, tm.tm_sec, 2);
  return text;
}

}  // namespace quelbex
