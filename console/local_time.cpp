#include "console/local_time.h"

#include <cstdio>

namespace quelbex {

std::tm local_time(std::time_t t) {
  std::tm tm{};
  ::localtime_r(&t, &tm);
  return tm;
}

std::tm local_time_now() {
  return local_time(std::time(nullptr));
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
