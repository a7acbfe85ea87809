#pragma once

#include <ctime>
#include <string>

namespace quelbex {

// The broken-down local time, the C library's (TZ honoured).
std::tm local_time(std::time_t t);
std::tm local_time_now();

// "MM-DD-YYYY" and "HH:MM:SS": the texts of the date panel and the clock.
std::string date_text_of(const std::tm& tm);
std::string clock_text_of(const std::tm& tm);

}  // namespace quelbex
