#include "console/local_time.h"

#include <cstdio>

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

std::string date_text_of(const std::tm& tm) {
  char text[40];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday,
                (tm.tm_year + 1900) % 10000);
  return text;
}

std::string clock_text_of(const std::tm& tm) {
  char text[40];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

}  // namespace quelbex
