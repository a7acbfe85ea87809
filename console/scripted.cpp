#include "console/scripted.h"

#include <poll.h>

#include "console/local_time.h"

namespace quelbex {

namespace {
std::tm broken_down(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  return tm;
}
}  // namespace

ScriptedConsole::ScriptedConsole(PrinterPort& printer, JournalPort& journal)
    : Console(printer, journal) {
  set_clock(2026, 12, 12, 9, 30, 0);
}

std::string ScriptedConsole::poll_key() {
  if (next_key >= script.size()) return {};
  if (before_key) before_key(next_key);
  const std::string& key = script[next_key++];
  if (key == keys::paste && next_paste < pastes.size()) hold_paste(pastes[next_paste++]);
  return key;
}

bool ScriptedConsole::wait_for_input() {
  ++waits;
  ++now;
  // A real printer at work (a spooler that has not answered, a device that takes no byte now) is
  // waited for in real time, a second at most each time, and the run goes on until it is done,
  // whatever is left of the script.
  if (const int events = printer().handover_events(); events >= 0) {
    pollfd handover{events, POLLIN, 0};
    ::poll(&handover, 1, 1000);
    return true;
  }
  return next_key < script.size();
}

void ScriptedConsole::set_clock(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  now = timegm(&tm);
}

std::string ScriptedConsole::today_text() {
  return date_text_of(broken_down(now));
}

std::string ScriptedConsole::clock_text() {
  return clock_text_of(broken_down(now));
}

}  // namespace quelbex
