/*
 * Writes the tape's printout to a new file named from a local timestamp. save_tape_copy asks
 * copy_name for names in turn and opens each for creation only, so an existing file is never
 * overwritten. A name that is taken leads to the next attempt; any other failure is reported and
 * ends the copy.
 */
#include "app/tape_copy.h"

#include <signal.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "console/local_time.h"
#include "console/printer_ports.h"
#include "console/whole_files.h"
#include "engine/machine.h"
#include "engine/printout.h"

namespace quelbex {

namespace {

// Two copies made in the same second (two calculators that lost one connection) get -2, -3...
constexpr int most_names_tried = 9;

// Attempt 1 gives quelbex-tape-YYYYMMDD-HHMMSS.txt; attempt 3 adds -3 before .txt.
std::string copy_name(std::time_t now, int attempt) {
  const std::tm tm = local_time(now);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string name = std::string("quelbex-tape-") + stamp;
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name + ".txt";
}

}  // namespace

void hold_ending_signals() {
  sigset_t held;
  sigemptyset(&held);
  for (int signal_number : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGPIPE}) {
    sigaddset(&held, signal_number);
  }
  ::sigprocmask(SIG_BLOCK, &held, nullptr);
}

void save_tape_copy(const Machine& m, std::time_t now, std::FILE* report) {
  if (m.tape_count == 0) return;
  for (int attempt = 1; attempt <= most_names_tried; ++attempt) {
    const std::string name = copy_name(now, attempt);
    FilePrinterPort port(name, FilePrinterPort::Opening::create_new);
    if (save_printout(m, port)) {
      std::fprintf(report, "quelbex: the tape is saved in %s\n", absolute_path(name).c_str());
      return;
    }
    // Only EEXIST moves on to the next name; `now` stays fixed, so each attempt keeps the same
    // stamp and changes only its suffix.
    if (port.error_number() == EEXIST) continue;
    std::fprintf(report, "quelbex: the tape could not be saved in %s: %s\n",
                 absolute_path(name).c_str(), std::strerror(port.error_number()));
    return;
  }
  // All nine names were taken: the message names the first and counts the other eight.
  std::fprintf(report, "quelbex: the tape could not be saved: %s and %d more names are taken\n",
               absolute_path(copy_name(now, 1)).c_str(), most_names_tried - 1);
}

}  // namespace quelbex
